// The rules file: a Rules record read from JSON, every key known and every value in range.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "simulation/records/rules.h"

namespace kavro {

// Reads a rules file's text. Keys left out keep their neutral values. Fails with a text naming
// the fault: JSON that is not well formed, an unknown key, a value of the wrong kind, or a value
// outside its range.
[[nodiscard]] std::expected<Rules, std::string> read_rules(std::string_view text);

}  // namespace kavro
