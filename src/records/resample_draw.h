// One resample's days without touching each day: drawing n days with
// replacement from records whose distinct days occur c_1 .. c_K times gives
// the counts of a multinomial draw, n trials with shares c_k / n, and that
// is drawn as K binomials in turn (each kind's count given those before it),
// in time that grows with the distinct days, not with the days.
#ifndef STAFFPLAN_RECORDS_RESAMPLE_DRAW_H_
#define STAFFPLAN_RECORDS_RESAMPLE_DRAW_H_

#include <cstdint>
#include <vector>

#include "platform/random.h"

// drawn[k]: how many of sum(days) draws fall on kind k, each draw taking
// kind k with the share days[k] / sum(days). Every days[k] >= 0.
void DrawMultinomial(const std::vector<int64_t>& days, Xoshiro256& random,
                     std::vector<int64_t>& drawn);

// Binomial(trials, share), exactly in distribution (share 0 to 1).
int64_t DrawBinomial(int64_t trials, double share, Xoshiro256& random);

#endif  // STAFFPLAN_RECORDS_RESAMPLE_DRAW_H_
