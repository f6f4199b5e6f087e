/*
 * Checks how text is cut into pieces and which tables or failures come out of parsing it.
 * Successful parses are compared entry by entry, then through MaxIndex() and ValueAt(), so the
 * stored ranges and the lookups over them are both pinned. Failing parses are compared by the
 * exact message and class name of the ConvertError. Both parse tests write '|' for TAB in their
 * cases and must pass the text through Tabs before parsing.
 */
#include "freq/freq_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"

namespace {

TEST(SplitStr, OnePieceMoreThanSeparators) {
  struct Case {
    std::string text;
    char separator;
    TStrArray pieces;
  };
  // The empty text still gives one empty piece. The NUL case passes an explicit length of 3,
  // because a string built from the bare literal would end at the embedded NUL.
  const Case cases[] = {
      {"a\tb", '\t', {"a", "b"}},
      {"a\t\tb", '\t', {"a", "", "b"}},
      {"a\t", '\t', {"a", ""}},
      {"\ta", '\t', {"", "a"}},
      {"", '\t', {""}},
      {"\t", '\t', {"", ""}},
      {"abc", '\t', {"abc"}},
      {" 5 - 3 ", '-', {" 5 ", " 3 "}},
      {"5-3-9", '-', {"5", "3", "9"}},
      {std::string("a\0b", 3), '\0', {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitStr(c.text, c.separator), c.pieces) << "text: '" << c.text << "'";
  }
}

// The expected state of one table entry. The bounds are 64-bit because the last parse case reaches
// 6442450940.
struct Entry {
  int32_t value, freq;
  int64_t low, high;
};

struct ParseCase {
  const char* text;  // '|' stands for the TAB between entries
  std::vector<Entry> entries;
  int64_t max_index;
  // An empty list leaves ValueAt unchecked for that case. An expected -1 means that no entry holds
  // the index, except for "$FFFFFFFF-2", where -1 is the entry's own value.
  std::vector<std::pair<int64_t, int32_t>> lookups;  // index, value
};

// Edits its own copy, so the case keeps the readable '|' for the failure output.
std::string Tabs(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '\t';
  }
  return text;
}

TEST(ParseFreqTable, BuildsEntriesAndRanges) {
  // In "4-5|6-$FFFFFFFD|8-4" the hexadecimal frequency is read as -3, so the second entry runs
  // from 5 to 4 - 3 = 1 and holds nothing. The third then starts at 2 and ends at 1 + 4 = 5.
  // Indices 2..4 lie in both the first and the third entry; the first one wins, so only 5 gives 8.
  const ParseCase cases[] = {
      {"", {}, -1, {{0, -1}, {-1, -1}, {1, -1}}},
      {"5-3", {{5, 3, 0, 2}}, 2, {{0, 5}, {1, 5}, {2, 5}, {3, -1}, {-1, -1}}},
      {"5-3|7-1", {{5, 3, 0, 2}, {7, 1, 3, 3}}, 3, {{2, 5}, {3, 7}, {4, -1}}},
      {"1-5|2-10|3-5",
       {{1, 5, 0, 4}, {2, 10, 5, 14}, {3, 5, 15, 19}},
       19,
       {{4, 1}, {5, 2}, {14, 2}, {15, 3}, {19, 3}}},
      {"1-1", {{1, 1, 0, 0}}, 0, {{0, 1}}},
      {"4-2|5-0|6-1", {{4, 2, 0, 1}, {5, 0, 2, 1}, {6, 1, 2, 2}}, 2, {{1, 4}, {2, 6}}},
      {"4-5|6-$FFFFFFFD|8-4",
       {{4, 5, 0, 4}, {6, -3, 5, 1}, {8, 4, 2, 5}},
       5,
       {{0, 4}, {1, 4}, {4, 4}, {5, 8}, {6, -1}}},
      {"4-5|6-$FFFFFFFE", {{4, 5, 0, 4}, {6, -2, 5, 2}}, 2, {{0, 4}, {2, 4}, {3, 4}}},
      {"3-1|3-1", {{3, 1, 0, 0}, {3, 1, 1, 1}}, 1, {{0, 3}, {1, 3}}},
      {"5-3-9", {{5, 3, 0, 2}}, 2, {}},
      {"5-3-x", {{5, 3, 0, 2}}, 2, {}},
      {" 5- 3", {{5, 3, 0, 2}}, 2, {}},
      {"+5-+3", {{5, 3, 0, 2}}, 2, {}},
      {"$A-$10", {{10, 16, 0, 15}}, 15, {}},
      {"x10-0x2", {{16, 2, 0, 1}}, 1, {}},
      {"007-010", {{7, 10, 0, 9}}, 9, {}},
      {"$FFFFFFFF-2", {{-1, 2, 0, 1}}, 1, {{0, -1}}},
      {"5-2147483647", {{5, INT32_MAX, 0, INT32_MAX - 1}}, INT32_MAX - 1, {{INT32_MAX - 1, 5}}},
      // Three entries of 2147483647 reach far past 32 bits.
      {"1-2147483647|2-2147483647|3-2147483647",
       {{1, INT32_MAX, 0, 2147483646},
        {2, INT32_MAX, 2147483647, 4294967293},
        {3, INT32_MAX, 4294967294, 6442450940}},
       6442450940,
       {{2147483646, 1},
        {2147483647, 2},
        {4294967293, 2},
        {4294967294, 3},
        {6442450940, 3},
        {6442450941, -1}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("text: '") + c.text + "'");
    const TFreqTable table = ParseFreqTable(Tabs(c.text));
    // A size mismatch must end the test here, since the loop indexes the parsed entries by the
    // expected count.
    ASSERT_EQ(table.Entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const TFreqEntry& got = table.Entries[i];
      const Entry& want = c.entries[i];
      EXPECT_EQ(got.Value, want.value) << "entry " << i;
      EXPECT_EQ(got.Freq, want.freq) << "entry " << i;
      EXPECT_EQ(got.Low, want.low) << "entry " << i;
      EXPECT_EQ(got.High, want.high) << "entry " << i;
    }
    EXPECT_EQ(table.MaxIndex(), c.max_index);
    // Lookups may lie above MaxIndex(): with "4-5|6-$FFFFFFFE" the maximum is 2, yet index 3 still
    // gives 4 from the first entry's range 0..4.
    for (const auto& [index, value] : c.lookups) {
      EXPECT_EQ(table.ValueAt(index), value) << "index " << index;
    }
  }
}

// The failure names the piece exactly as it was cut, blanks and all; the
// frequency is converted first.
TEST(ParseFreqTable, RejectedNumbersNameTheirText) {
  struct Case {
    const char* text;  // '|' stands for TAB
    const char* message;
  };
  // Pieces are converted from left to right, so "5-1|6-z|x-1" reports 'z' and never reaches 'x'.
  // The literals with a byte escape are split before the "3" because a hexadecimal escape takes in
  // every hex digit that follows it.
  const Case cases[] = {
      {"5 -3", "'5 ' is not a valid integer value"},
      {"5- 3 ", "' 3 ' is not a valid integer value"},
      {"a-b", "'b' is not a valid integer value"},
      {"a-1", "'a' is not a valid integer value"},
      {"5-", "'' is not a valid integer value"},
      {"-3", "'' is not a valid integer value"},
      {"5-2147483648", "'2147483648' is not a valid integer value"},
      {"2147483648-1", "'2147483648' is not a valid integer value"},
      {"5-$100000000", "'$100000000' is not a valid integer value"},
      {"5-3|x-1", "'x' is not a valid integer value"},
      {"5-1|6-z|x-1", "'z' is not a valid integer value"},
      // A piece without "-" has no frequency text.
      {"5", "'' is not a valid integer value"},
      {"5-3|7", "'' is not a valid integer value"},
      {"5\xE2\x80\x93"
       "3",
       "'' is not a valid integer value"},  // another dash
      {"5\x96"
       "3",
       "'' is not a valid integer value"},  // the same in windows-1251
      {"5-3||7-1", "'' is not a valid integer value"},
      {"|5-3", "'' is not a valid integer value"},
      {"5-3|", "'' is not a valid integer value"},
      {"5-3 |7-1", "'3 ' is not a valid integer value"},
      {" ", "'' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      ParseFreqTable(Tabs(c.text));
      // Reached only when parsing raised nothing; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no failure for '" << c.text << "'";
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.Message(), c.message) << "text: '" << c.text << "'";
      EXPECT_EQ(e.ClassName(), "EConvertError");
    }
  }
}

}  // namespace
