// The rules of a game from the setup: the data folder's rules file, or the shipped Standard set.
#pragma once

#include <expected>
#include <string>

#include "simulation/records/rules.h"

namespace kavro {

// The Standard rules as shipped inside the program.
Rules shipped_standard_rules();

// The rules of `simulation_folder` (ending in '/'): its "defaults/rules.json", or the shipped
// Standard rules when that file is missing. A file that cannot be used fails with
// "error in rules.json: " and the reason.
std::expected<Rules, std::string> load_rules(const std::string& simulation_folder);

// The rules of the file at `path`; fails with "error in <path>: " and the reason.
std::expected<Rules, std::string> load_rules_file(const std::string& path);

}  // namespace kavro
