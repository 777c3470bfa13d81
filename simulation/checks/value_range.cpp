// The check of a value against its range and the wording of its error.
#include "simulation/checks/value_range.h"

#include <string>

#include "simulation/json/writer.h"

namespace kavro {
Status check_range(std::string_view name, double value, const Value_range& range) {
  const bool low_ok = range.above_lowest ? value > range.lowest : value >= range.lowest;
  if (!low_ok) {  // also a NaN, which compares false with everything
    return error(std::string(name) + " must be " +
                 (range.above_lowest ? "above " + json::number_text(range.lowest)
                                     : json::number_text(range.lowest) + " or more"));
  }
  if (value > range.highest)
    return error(std::string(name) + " must be " + json::number_text(range.highest) + " or less");
  return {};
}

}  // namespace kavro
