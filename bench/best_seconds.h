// The least wall-clock time of several rounds of one piece of work: the
// machine's slow moments weigh on the others alike.
#ifndef STAFFPLAN_BENCH_BEST_SECONDS_H_
#define STAFFPLAN_BENCH_BEST_SECONDS_H_

#include <algorithm>
#include <chrono>

template <class F>
double BestSeconds(int rounds, F&& f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

#endif  // STAFFPLAN_BENCH_BEST_SECONDS_H_
