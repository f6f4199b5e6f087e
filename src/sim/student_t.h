// Critical values of Student's t and of the normal distribution, for the
// confidence intervals of the run statistics. Accurate to about 1e-9 and
// rounded to a fixed grid, so that one ulp of difference between two
// systems' mathematical libraries does not change a written figure.
#ifndef STAFFPLAN_SIM_STUDENT_T_H_
#define STAFFPLAN_SIM_STUDENT_T_H_

#include <cstdint>

// The p quantile of Student's t distribution with df degrees of freedom:
// the t with P(T <= t) = p. Requires 0.5 <= p < 1 and df >= 1.
double StudentTQuantile(double p, int64_t df);

// The p quantile of the standard normal distribution; 0.5 <= p < 1.
double NormalQuantile(double p);

#endif  // STAFFPLAN_SIM_STUDENT_T_H_
