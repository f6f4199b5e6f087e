// The report's and the summary's whole numbers: FormatInt against
// std::to_chars writing the same 13-digit money figures, the baseline.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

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

BENCHMARK(BM_FormatInt)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ToChars)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("FormatInt / std::to_chars, %d numbers of 13 digits = %.2f\n", kNumbers,
              reporter.Ratio());
  benchmark::Shutdown();
  return 0;
}
