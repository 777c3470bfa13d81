// Value_range: the values a setting or a decision may take, and the one wording of its error.
#pragma once

#include <string_view>

#include "simulation/base/status.h"

namespace kavro {

// From `lowest` (itself allowed unless `above_lowest`) up to and including `highest`. Values are
// compared in double precision, which holds every float and every bounded whole number exactly.
struct Value_range {
  double lowest;              ///< the smallest allowed value, or the bound it must stay above
  bool above_lowest = false;  ///< true when `lowest` itself is not allowed
  double highest;             ///< the largest allowed value
};

// Fails when `value` is outside `range` (a NaN is outside every range), with "<name> must be 0
// or more", "<name> must be above 0" or "<name> must be 24 or less".
[[nodiscard]] Status check_range(std::string_view name, double value, const Value_range& range);

}  // namespace kavro
