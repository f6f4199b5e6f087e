// The report's and the summary's numbers: FormatInt against std::to_chars
// writing the same 13-digit money figures, the baseline; and
// FormatShortestFixed against std::to_chars writing the same fractional
// figures of a summary, money per day and shares, in plain notation.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/double_text.h"
#include "platform/int_text.h"
#include "ratio_reporter.h"

namespace {

constexpr int64_t kFirst = 875000000000;  // a million drivers' run total
constexpr int kNumbers = 1 << 20;

template <class Format>
void WriteNumbers(benchmark::State& state, Format format) {
  std::vector<char> text(static_cast<std::size_t>(kNumbers) * (kMaxIntTextSize + 1));
  for (auto _ : state) {
    char* p = text.data();
    for (int64_t v = kFirst; v < kFirst + kNumbers; ++v) {
      p = format(v * 7, p);
      *p++ = ',';
    }
    benchmark::DoNotOptimize(p);
  }
}

void BM_FormatInt(benchmark::State& state) {
  WriteNumbers(state, [](int64_t v, char* p) { return FormatInt(v, p); });
}

void BM_ToChars(benchmark::State& state) {
  WriteNumbers(state, [](int64_t v, char* p) { return std::to_chars(p, p + 20, v).ptr; });
}

// A million money figures per day and shares, as a summary's rows hold them.
std::vector<double> Fractions() {
  std::vector<double> values;
  for (int64_t v = 0; v < kNumbers / 2; ++v) {
    values.push_back(static_cast<double>(kFirst + v * 7919) / 700);
    values.push_back(static_cast<double>(v) / (kNumbers + 0.5));
  }
  return values;
}

template <class Format>
void WriteFractions(benchmark::State& state, Format format) {
  const std::vector<double> values = Fractions();
  std::vector<char> text(values.size() * 32);
  for (auto _ : state) {
    char* p = text.data();
    for (const double v : values) {
      p = format(v, p);
      *p++ = ',';
    }
    benchmark::DoNotOptimize(p);
  }
}

void BM_FormatShortestFixed(benchmark::State& state) {
  WriteFractions(state, [](double v, char* p) { return FormatShortestFixed(v, p); });
}

void BM_ToCharsFixed(benchmark::State& state) {
  WriteFractions(state, [](double v, char* p) {
    return std::to_chars(p, p + 32, v, std::chars_format::fixed).ptr;
  });
}

BENCHMARK(BM_FormatInt)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FormatShortestFixed)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ToCharsFixed)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("FormatInt / std::to_chars, %d numbers of 13 digits = %.2f\n", kNumbers,
              reporter.Ratio(0, 1));
  std::printf("FormatShortestFixed / std::to_chars fixed, %d money figures and shares = %.2f\n",
              kNumbers, reporter.Ratio(2, 3));
  benchmark::Shutdown();
  return 0;
}
