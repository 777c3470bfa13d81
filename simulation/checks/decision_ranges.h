// The valid range of every field of Decisionsold, and the check of a month's decisions against it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "simulation/base/status.h"
#include "simulation/checks/value_range.h"
#include "simulation/records/decisions.h"

namespace kavro {

// The values one field of Decisionsold may take.
struct Decision_range {
  std::string_view field;  ///< the field's name in Decisionsold
  Value_range range;       ///< its valid values
};

// One range per field of Decisionsold, in the record's order. The reasons are in docs/RULES.md.
std::span<const Decision_range> decision_ranges();

// The range of one field; none for a name that is not a field of Decisionsold.
std::optional<Decision_range> decision_range(std::string_view field);

// Checks every field against its range, in the record's order, and fails on the first one out of
// range with a text that names the field in plain words ("Marketing must be 0 or more",
// "Working hours for production must be above 0", "Raise for production personelle must be 1 or
// less"). A value that is not a number (NaN) is out of every range.
[[nodiscard]] Status check_decisions(const Decisionsold& decisions);

}  // namespace kavro
