// The small shared operations of the simulation: rounding and work division.
#pragma once

#include <cstdint>
#include <vector>

#include "simulation/base/interval.h"

namespace kavro {

// Rounds to `places` decimals, halves away from zero, in double precision (10^places is
// divided back, not multiplied by its inverse). Products of magnitude 2^52 or more, infinities
// and NaN come back unchanged.
double round(double value, std::int64_t places);

// Divides the indices [0, count) into `parts` contiguous intervals in order; the first
// count % parts intervals hold one index more, surplus intervals are empty.
std::vector<Interval> split_load(std::int64_t count, std::int64_t parts);

}  // namespace kavro
