// Interval: the half-open range of list indices that one parallel worker owns.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"

namespace kavro {

// A half-open range [Start, Stop_before) of list indices given to one parallel worker.
struct Interval {
  std::int64_t Start = 0;        ///< first index of the range
  std::int64_t Stop_before = 0;  ///< index one past the last of the range

  static constexpr auto fields() {
    return std::tuple{Field{"Start", &Interval::Start}, Field{"Stop_before", &Interval::Stop_before}};
  }
  friend bool operator==(const Interval&, const Interval&) = default;
};

}  // namespace kavro
