#include "freq/freq_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The reference lookup: the first entry whose range holds the index.
int32_t ScanValueAt(const TFreqTable& table, int64_t index) {
  for (const TFreqEntry& entry : table.Entries) {
    if (entry.Low <= index && index <= entry.High) return entry.Value;
  }
  return -1;
}

TEST(FreqTable, EmptyTable) {
  const TFreqTable table;
  EXPECT_EQ(table.MaxIndex(), -1);
  for (int64_t index : {-1, 0, 1}) EXPECT_EQ(table.ValueAt(index), -1);
}

TEST(FreqTable, AddChainsRangesFromTheLastHigh) {
  struct Expected {
    int32_t value, freq;
    int64_t low, high;
  };
  TFreqTable table;
  table.Add(4, 5);
  table.Add(6, 0);
  table.Add(7, -3);
  table.Add(8, 4);
  table.Add(-1, 2);
  const Expected expected[] = {
      {4, 5, 0, 4}, {6, 0, 5, 4}, {7, -3, 5, 1}, {8, 4, 2, 5}, {-1, 2, 6, 7},
  };
  ASSERT_EQ(table.Entries.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TFreqEntry& e = table.Entries[i];
    EXPECT_EQ(e.Value, expected[i].value) << "entry " << i;
    EXPECT_EQ(e.Freq, expected[i].freq) << "entry " << i;
    EXPECT_EQ(e.Low, expected[i].low) << "entry " << i;
    EXPECT_EQ(e.High, expected[i].high) << "entry " << i;
  }
  EXPECT_EQ(table.MaxIndex(), 7);
  // Indices 0..4 are the first entry's; 5 falls to the entry after the
  // negative frequency, 6 and 7 to the last.
  const int32_t values[] = {4, 4, 4, 4, 4, 8, -1, -1};
  for (int64_t i = 0; i < 8; ++i) EXPECT_EQ(table.ValueAt(i), values[i]) << "index " << i;
  EXPECT_EQ(table.ValueAt(8), -1);
  EXPECT_EQ(table.ValueAt(-1), -1);
}

TEST(FreqTable, MaxIndexIsTheLastHighNotTheLargest) {
  TFreqTable table;
  table.Add(1, 10);
  table.Add(2, -4);
  EXPECT_EQ(table.MaxIndex(), 5);
  // Above MaxIndex an earlier entry still answers.
  EXPECT_EQ(table.ValueAt(9), 1);
  EXPECT_EQ(table.ValueAt(10), -1);
}

TEST(FreqTable, NegativeTotalsReachBelowZero) {
  TFreqTable table;
  table.Add(1, -10);  // range 0..-11
  table.Add(2, 3);    // range -10..-8
  EXPECT_EQ(table.MaxIndex(), -8);
  EXPECT_EQ(table.ValueAt(-9), 2);
  EXPECT_EQ(table.ValueAt(-11), -1);
  EXPECT_EQ(table.ValueAt(0), -1);
}

// Many frequencies of 2147483647 add up far beyond 32 bits; every entry
// must still own its own run of indices.
TEST(FreqTable, TotalsBeyond32BitsNeitherWrapNorMisplace) {
  constexpr int64_t kFreq = INT32_MAX;
  constexpr int32_t kCount = 1000;
  TFreqTable table;
  for (int32_t k = 0; k < kCount; ++k) table.Add(k, INT32_MAX);
  EXPECT_EQ(table.MaxIndex(), kCount * kFreq - 1);
  for (int32_t k : {0, 1, 2, 3, 499, 998, 999}) {
    const int64_t low = k * kFreq;
    const int64_t high = low + kFreq - 1;
    EXPECT_EQ(table.Entries[k].Low, low);
    EXPECT_EQ(table.Entries[k].High, high);
    EXPECT_EQ(table.ValueAt(low), k) << "first index of entry " << k;
    EXPECT_EQ(table.ValueAt(high), k) << "last index of entry " << k;
  }
  EXPECT_EQ(table.ValueAt(kCount * kFreq), -1);
  // Just past the 32-bit boundaries.
  EXPECT_EQ(table.ValueAt(int64_t{1} << 31), 1);
  EXPECT_EQ(table.ValueAt(int64_t{1} << 32), 2);
  EXPECT_EQ(table.ValueAt((int64_t{1} << 32) - 3), 1);
}

TEST(FreqTable, ValueAtAgreesWithAPlainScan) {
  std::mt19937 random(20240517);
  // Short tables and long ones: a lookup may search them differently.
  std::uniform_int_distribution<int> short_length(0, 24);
  std::uniform_int_distribution<int> long_length(60, 140);
  std::uniform_int_distribution<int32_t> freq(-6, 9);
  std::uniform_int_distribution<int32_t> value(-3, 40);
  for (int round = 0; round < 800; ++round) {
    TFreqTable table;
    const int n = round % 2 == 0 ? short_length(random) : long_length(random);
    for (int i = 0; i < n; ++i) table.Add(value(random), freq(random));
    int64_t lowest = 0, highest = 0;
    for (const TFreqEntry& e : table.Entries) {
      lowest = std::min(lowest, e.Low);
      highest = std::max(highest, e.High);
    }
    for (int64_t index = lowest - 3; index <= highest + 3; ++index) {
      ASSERT_EQ(table.ValueAt(index), ScanValueAt(table, index))
          << "round " << round << ", index " << index;
    }
    // A draw from 0..MaxIndex always finds an entry.
    for (int64_t index = 0; index <= table.MaxIndex(); ++index) {
      bool held = false;
      for (const TFreqEntry& e : table.Entries) held |= e.Low <= index && index <= e.High;
      ASSERT_TRUE(held) << "round " << round << ", index " << index;
    }
  }
}

}  // namespace
