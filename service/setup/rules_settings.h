// The rules of a game from the setup: the data folder's rules file, or the shipped Standard set.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "simulation/records/rules.h"

namespace kavro {

// The Standard rules as shipped inside the program.
[[nodiscard]] Rules shipped_standard_rules();

// The rules of `simulation_folder`: its "defaults/rules.json", or the shipped Standard rules when
// that file does not exist. A file that cannot be read or used fails with "error loading
// rules.json at '<path>'", "rules.json at '<path>' is larger than 16 MiB" or "error in rules.json: "
// and the reason.
[[nodiscard]] std::expected<Rules, std::string> load_rules(const std::filesystem::path& simulation_folder);

// The rules of the file at `path`; fails as load_rules does, calling it "the rules file" ("error
// loading the rules file at '<path>'", "error in the rules file: " and the reason).
[[nodiscard]] std::expected<Rules, std::string> load_rules_file(const std::filesystem::path& path);

}  // namespace kavro
