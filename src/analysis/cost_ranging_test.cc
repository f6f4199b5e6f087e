#include "analysis/cost_ranging.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The count with the lowest line at x, the smaller on a tie, found by
// trying every one.
template <class T>
std::size_t LowestAt(const std::vector<TCostLine<T>>& lines, __int128 x) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].Base + lines[i].Slope * T(x) < lines[best].Base + lines[best].Slope * T(x)) {
      best = i;
    }
  }
  return best;
}

template <class T>
TWholeRange RangeOf(const std::vector<TCostLine<T>>& lines, std::size_t best, int64_t first = 0) {
  CostRanging<T> ranging(first + static_cast<int64_t>(best), lines[best]);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ranging.Add(first + static_cast<int64_t>(i), lines[i]);
  }
  return ranging.Range();
}

// Many small random families of lines, with repeated slopes and ties: the
// range must be exactly the whole values of x at which the best count stays
// the lowest line, judged by trying each x.
template <class T>
void CheckAgainstEveryX() {
  std::mt19937 random(18);
  std::uniform_int_distribution<int> slope(-6, 6), base(-300, 300), size(1, 7), at(-40, 40);
  constexpr int kReach = 400;
  for (int family = 0; family < 3000; ++family) {
    std::vector<TCostLine<T>> lines(size(random));
    for (TCostLine<T>& line : lines) line = {T(base(random)), T(slope(random))};
    const int x0 = at(random);
    const std::size_t best = LowestAt(lines, x0);
    const TWholeRange range = RangeOf(lines, best);
    SCOPED_TRACE(family);
    for (int x = x0 - kReach; x <= x0 + kReach; ++x) {
      const bool inside = (!range.Low || *range.Low <= x) && (!range.High || x <= *range.High);
      ASSERT_EQ(LowestAt(lines, x) == best, inside) << "x = " << x;
    }
    // An end left open is one no other line ever crosses on that side.
    if (!range.High) {
      EXPECT_EQ(LowestAt(lines, 1000000), best);
    }
    if (!range.Low) {
      EXPECT_EQ(LowestAt(lines, -1000000), best);
    }
  }
}

TEST(CostRanging, TheRangeIsWhereTheBestLineStaysLowest) {
  CheckAgainstEveryX<__int128>();
}

TEST(CostRanging, WideLinesGiveTheSameRanges) {
  CheckAgainstEveryX<TWideInt>();
}

// Lines of huge tables cross far beyond 128 bits: such an end is kept
// whole, to the last rouble, with the ties going as anywhere else.
TEST(CostRanging, EndsBeyond128Bits) {
  const TWideInt far = TWideInt(1) << 200;
  // Against the smaller count the best must stay strictly lower: 0 < 3 far
  // + 3 x from -far + 1 on; against the larger one 0 <= 7 far - 7 x up to
  // far itself.
  const std::vector<TCostLine<TWideInt>> lines = {{TWideInt(3 * far), TWideInt(3)},
                                                  {TWideInt(0), TWideInt(0)},
                                                  {TWideInt(7 * far), TWideInt(-7)}};
  const TWholeRange range = RangeOf(lines, 1);
  ASSERT_TRUE(range.Low && range.High);
  EXPECT_TRUE(range.Low->Wide() == 1 - far);
  EXPECT_EQ(WholeText(*range.High),
            "1606938044258990275541962092341162602522202993782792835301376");
}

TEST(CostRanging, EndsRoundInwardAndTiesGoToTheSmallerCount) {
  struct Case {
    const char* name;
    std::vector<TCostLine<__int128>> lines;
    std::size_t best;
    std::optional<__int128> low, high;
  };
  const Case cases[] = {
      // Lines meeting at x = 7/3 and -7/3: 2 and -2 are the whole values inside.
      {"rational ends", {{7, -3}, {0, 0}, {7, 3}}, 1, -2, 2},
      // Meeting at a whole x: the smaller count takes the tie on its side,
      // the best keeps it against a larger count.
      {"tie at a whole end", {{6, -2}, {0, 0}, {6, 2}}, 1, -3, 2},
      {"a single count", {{5, 1}}, 0, std::nullopt, std::nullopt},
      {"parallel lines leave both ends open",
       {{9, 4}, {2, 4}, {3, 4}},
       1,
       std::nullopt,
       std::nullopt},
      {"negative end points", {{-50, 0}, {0, 7}}, 0, -7, std::nullopt},
      // Numerators far beyond 64 bits, as large tables give.
      {"wide numerators",
       {{0, 0}, {-(__int128{1} << 100), __int128{3} << 40}},
       1,
       std::nullopt,
       ((__int128{1} << 100) - 1) / (__int128{3} << 40)},
  };
  for (const Case& c : cases) {
    const TWholeRange got = RangeOf(c.lines, c.best);
    EXPECT_EQ(got.Low, c.low) << c.name;
    EXPECT_EQ(got.High, c.high) << c.name;
  }
}

TEST(CostRanging, WholeText) {
  EXPECT_EQ(WholeText(0), "0");
  EXPECT_EQ(WholeText(-4410), "-4410");
  EXPECT_EQ(WholeText(__int128{1} << 100), "1267650600228229401496703205376");
  EXPECT_EQ(WholeText(-(__int128{1} << 126) * 2), "-170141183460469231731687303715884105728");
}

}  // namespace
