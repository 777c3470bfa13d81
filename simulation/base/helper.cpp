// The small shared operations of the simulation: rounding, work division, employee numbers.
#include "simulation/base/helper.h"
#include "simulation/base/check.h"

#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

// 10^0 to 10^22, every one exact in double precision: the same values pow gives, without its
// cost (the market rounds every customer's decision factors).
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double power_of_ten(std::int64_t places) {
  if (places >= 0 && places < std::ssize(exact_powers_of_ten)) return exact_powers_of_ten[places];
  return std::pow(10.0, static_cast<double>(places));
}

}  // namespace

double round(double value, std::int64_t places) {
  const double factor = power_of_ten(places);
  const double scaled = value * factor;
  if (!(std::fabs(scaled) < 4503599627370496.0)) return value;  // 2^52: already whole, or not finite
  return std::round(scaled) / factor;                           // std::round keeps the sign of -0.4 as -0
}

std::vector<Interval> split_load(std::int64_t count, std::int64_t parts) {
  KAVRO_DCHECK(parts >= 1, "work is split into one part or more");
  KAVRO_DCHECK(count >= 0, "a count of work is 0 or more");
  const std::int64_t base = count / parts;
  const std::int64_t extra = count % parts;
  std::vector<Interval> intervals;
  intervals.reserve(static_cast<std::size_t>(parts));
  std::int64_t start = 0;
  for (std::int64_t i = 0; i < parts; ++i) {
    const std::int64_t stop = start + base + (i < extra ? 1 : 0);
    intervals.push_back({start, stop});
    start = stop;
  }
  return intervals;
}

}  // namespace kavro
