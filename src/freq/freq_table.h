// The freq room: frequency tables, their text and their draws. It stands on
// platform only.
//
// A discrete distribution: values with integer frequencies. A uniform draw
// index in 0..MaxIndex() maps to a value in proportion to its frequency.
#ifndef STAFFPLAN_FREQ_FREQ_TABLE_H_
#define STAFFPLAN_FREQ_FREQ_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// Low and High are 64-bit: the running total of many 32-bit frequencies
// must neither wrap nor misplace entries.
struct TFreqEntry {
  int32_t Value = 0;
  int32_t Freq = 0;
  int64_t Low = 0;   // first draw index the entry covers
  int64_t High = 0;  // last draw index; High < Low for Freq <= 0
};

class TFreqTable {
 public:
  // Appends an entry whose range starts just after MaxIndex().
  void Add(int32_t value, int32_t freq);

  // The Value of the first entry whose range holds index, or -1 when none does.
  int32_t ValueAt(int64_t index) const;

  // The position in Entries of the entry whose range holds index, for an
  // index in 0..MaxIndex().
  std::size_t EntryAt(int64_t index) const;

  // The High of the last entry (not necessarily the largest), -1 when empty.
  int64_t MaxIndex() const { return Entries.empty() ? -1 : Entries.back().High; }

  std::vector<TFreqEntry> Entries;

 private:
  // reach_[k]: the largest High among entries 0..k. Within 0..MaxIndex() the
  // first entry whose reach covers an index is the entry that holds it.
  std::vector<int64_t> reach_;
};

#endif  // STAFFPLAN_FREQ_FREQ_TABLE_H_
