#include "sim/student_t.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Up to this many degrees of freedom the distribution function is summed
// exactly; above it the expansion around the normal quantile is already
// closer than 1e-9.
constexpr int64_t kExactLimit = 1000;

// Keeps 31 significant bits: far more than a confidence interval needs,
// and a last-bit difference in sin or erfc between systems lands on the
// same grid point except in the rarest of cases.
double OnGrid(double x) {
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);
  return std::ldexp(std::nearbyint(std::ldexp(mantissa, 32)), exponent - 32);
}

// P(|T| < sqrt(df) tan(theta)) for integer df, by the finite series in the
// sine and cosine of theta (Abramowitz and Stegun 26.7.3 and 26.7.4).
double CentralProbability(double theta, int64_t df) {
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  const double c2 = c * c;
  double term = 1;
  double sum = 1;
  if (df % 2 == 0) {
    for (int64_t j = 1; j <= (df - 2) / 2; ++j) {
      term *= c2 * static_cast<double>(2 * j - 1) / static_cast<double>(2 * j);
      sum += term;
    }
    return s * sum;
  }
  if (df == 1) return 2 * theta / kPi;
  for (int64_t j = 1; j <= (df - 3) / 2; ++j) {
    term *= c2 * static_cast<double>(2 * j) / static_cast<double>(2 * j + 1);
    sum += term;
  }
  return 2 / kPi * (theta + s * c * sum);
}

// Bisection in theta: the central probability rises from 0 to 1 as theta
// goes from 0 to pi/2, and the bounded interval suits every df alike.
double ExactQuantile(double p, int64_t df) {
  const double central = 2 * p - 1;
  double low = 0;
  double high = kPi / 2;
  while (true) {
    const double mid = low + (high - low) / 2;
    if (mid <= low || mid >= high) break;
    (CentralProbability(mid, df) < central ? low : high) = mid;
  }
  return std::sqrt(static_cast<double>(df)) * std::tan(low + (high - low) / 2);
}

// Cornish-Fisher expansion of t in powers of 1/df (Abramowitz and Stegun
// 26.7.5).
double ExpandedQuantile(double p, int64_t df) {
  const double x = NormalQuantile(p);
  const double x2 = x * x;
  const double g1 = x * (x2 + 1) / 4;
  const double g2 = x * ((5 * x2 + 16) * x2 + 3) / 96;
  const double g3 = x * (((3 * x2 + 19) * x2 + 17) * x2 - 15) / 384;
  const double g4 = x * ((((79 * x2 + 776) * x2 + 1482) * x2 - 1920) * x2 - 945) / 92160;
  const double v = static_cast<double>(df);
  return x + (g1 + (g2 + (g3 + g4 / v) / v) / v) / v;
}

}  // namespace

double NormalQuantile(double p) {
  if (p <= 0.5) return 0;
  const double tail = 1 - p;  // exact for p >= 0.5
  // Rational start (Abramowitz and Stegun 26.2.23, error below 4.5e-4),
  // then Newton steps on the upper tail, which erfc gives without
  // cancellation.
  const double t = std::sqrt(-2 * std::log(tail));
  double z = t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                     (1 + t * (1.432788 + t * (0.189269 + t * 0.001308)));
  for (int i = 0; i < 6; ++i) {
    const double excess = std::erfc(z / std::sqrt(2.0)) / 2 - tail;
    const double density = std::exp(-z * z / 2) / std::sqrt(2 * kPi);
    z += excess / density;
  }
  return OnGrid(z);
}

double StudentTQuantile(double p, int64_t df) {
  if (p <= 0.5) return 0;
  return OnGrid(df <= kExactLimit ? ExactQuantile(p, df) : ExpandedQuantile(p, df));
}
