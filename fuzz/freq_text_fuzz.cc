// ParseFreqTable on arbitrary text. The parse is compared with a reference
// cut by hand; the table it builds must keep the range rule, and ValueAt must
// give the first entry whose High reaches an index inside 0..MaxIndex and the
// first entry that holds it anywhere else.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "freq/freq_text.h"
#include "fuzz_check.h"
#include "platform/failure.h"
#include "platform/int_text.h"

namespace {

struct Expected {
  std::vector<std::pair<int32_t, int32_t>> entries;  // value, frequency
  std::optional<std::string> rejected;               // the text the failure names
};

// Each piece between TABs is "value-frequency[-ignored...]"; the frequency
// is converted first, and a piece without "-" has the empty frequency text.
Expected Reference(std::string_view text) {
  Expected out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = text.find('\t', start);
    const std::string_view piece =
        text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    const std::size_t dash = piece.find('-');
    const std::string_view value_text = piece.substr(0, dash);
    std::string_view freq_text;
    if (dash != std::string_view::npos) {
      freq_text = piece.substr(dash + 1);
      freq_text = freq_text.substr(0, freq_text.find('-'));
    }
    const std::optional<int32_t> freq = TryStrToInt(freq_text);
    if (!freq) {
      out.rejected = std::string(freq_text);
      return out;
    }
    const std::optional<int32_t> value = TryStrToInt(value_text);
    if (!value) {
      out.rejected = std::string(value_text);
      return out;
    }
    out.entries.emplace_back(*value, *freq);
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// The first entry whose range holds the index, by a plain scan.
int32_t ScanValueAt(const TFreqTable& table, int64_t index) {
  for (const TFreqEntry& e : table.Entries) {
    if (e.Low <= index && index <= e.High) return e.Value;
  }
  return -1;
}

// Inside 0..MaxIndex: the first entry whose High reaches the index.
int32_t ReachValueAt(const TFreqTable& table, int64_t index) {
  for (const TFreqEntry& e : table.Entries) {
    if (e.High >= index) return e.Value;
  }
  FUZZ_CHECK(false, "no entry reaches index " + std::to_string(index));
  return -1;
}

void CheckRanges(const TFreqTable& table) {
  int64_t high = -1;
  for (std::size_t k = 0; k < table.Entries.size(); ++k) {
    const TFreqEntry& e = table.Entries[k];
    FUZZ_CHECK(e.Low == high + 1, "entry " + std::to_string(k) + " Low " + std::to_string(e.Low));
    FUZZ_CHECK(e.High == e.Low + int64_t{e.Freq} - 1,
               "entry " + std::to_string(k) + " High " + std::to_string(e.High));
    high = e.High;
  }
  FUZZ_CHECK(table.MaxIndex() == high, "MaxIndex " + std::to_string(table.MaxIndex()));
}

void CheckInside(const TFreqTable& table, int64_t index) {
  const int32_t got = table.ValueAt(index);
  const int32_t reach = ReachValueAt(table, index);
  FUZZ_CHECK(got == reach, "ValueAt(" + std::to_string(index) + ") is " + std::to_string(got) +
                               ", the first entry reaching it has " + std::to_string(reach));
  FUZZ_CHECK(got == ScanValueAt(table, index), "scan disagrees at " + std::to_string(index));
}

void CheckOutside(const TFreqTable& table, int64_t index) {
  if (index >= 0 && index <= table.MaxIndex()) return;
  const int32_t got = table.ValueAt(index);
  const int32_t want = ScanValueAt(table, index);
  FUZZ_CHECK(got == want, "ValueAt(" + std::to_string(index) + ") is " + std::to_string(got) +
                              ", a scan gives " + std::to_string(want));
}

void CheckLookups(const TFreqTable& table) {
  const int64_t max_index = table.MaxIndex();
  const std::size_t n = table.Entries.size();
  // Entries whose edges are probed: all of a short table, a spread of a long one.
  auto probed = [n](std::size_t k) { return n <= 128 || k < 32 || k + 32 >= n || k % 31 == 0; };

  if (max_index >= 0 && max_index < (1 << 14)) {
    // Every index; the first entry reaching it moves only forward.
    std::size_t k = 0;
    for (int64_t i = 0; i <= max_index; ++i) {
      while (table.Entries[k].High < i) ++k;
      FUZZ_CHECK(table.ValueAt(i) == table.Entries[k].Value,
                 "ValueAt(" + std::to_string(i) + ") is not entry " + std::to_string(k));
    }
    for (int64_t i = 0; i <= max_index; i += 1 + max_index / 64) CheckInside(table, i);
  } else if (max_index >= 0) {
    // Too many to visit: both ends, the edges of entries, and a stride.
    CheckInside(table, 0);
    CheckInside(table, max_index);
    for (std::size_t k = 0; k < n; ++k) {
      if (!probed(k)) continue;
      const TFreqEntry& e = table.Entries[k];
      for (int64_t i : {e.Low - 1, e.Low, e.Low + 1, e.High - 1, e.High, e.High + 1}) {
        if (i >= 0 && i <= max_index) CheckInside(table, i);
      }
    }
    for (int64_t i = 0; i <= max_index && i >= 0; i += max_index / 61 + 1) CheckInside(table, i);
  }

  for (int64_t i : {INT64_MIN, int64_t{INT32_MIN} - 1, int64_t{-2}, int64_t{-1}, max_index + 1,
                    max_index + 2, int64_t{INT32_MAX}, int64_t{INT32_MAX} + 1, INT64_MAX}) {
    CheckOutside(table, i);
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (!probed(k)) continue;
    const TFreqEntry& e = table.Entries[k];
    for (int64_t i : {e.Low - 1, e.Low, e.High, e.High + 1}) CheckOutside(table, i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Expected expected = Reference(text);

  TFreqTable table;
  try {
    table = ParseFreqTable(text);
  } catch (const ConvertError& e) {
    FUZZ_CHECK(expected.rejected, "rejected a text the reference accepts: " + e.Message());
    FUZZ_CHECK(e.Message() == "'" + *expected.rejected + "' is not a valid integer value",
               "message: " + e.Message());
    return 0;
  }
  FUZZ_CHECK(!expected.rejected,
             "accepted a text the reference rejects at '" + expected.rejected.value_or("") + "'");
  FUZZ_CHECK(table.Entries.size() == expected.entries.size(),
             std::to_string(table.Entries.size()) + " entries, the reference has " +
                 std::to_string(expected.entries.size()));
  for (std::size_t k = 0; k < expected.entries.size(); ++k) {
    FUZZ_CHECK(table.Entries[k].Value == expected.entries[k].first &&
                   table.Entries[k].Freq == expected.entries[k].second,
               "entry " + std::to_string(k));
  }
  CheckRanges(table);
  CheckLookups(table);
  return 0;
}
