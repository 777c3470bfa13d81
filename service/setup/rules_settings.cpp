// Loading a game's rules from the data folder or from the shipped settings.
#include "service/setup/rules_settings.h"

#include <algorithm>
#include <string_view>

#include "cmake/embed/embedded_files.h"
#include "service/setup/settings_file.h"
#include "simulation/base/fatal.h"
#include "simulation/rules/rules_file.h"

namespace kavro {
namespace {

// Turns rules text into a Rules value from one of two sources: a file on disk, read whole within a
// size bound and then parsed, or the copy embedded in the program. Faults in a file come back as
// text naming it, while a missing or unparsable embedded copy stops the process, as there is
// nothing left to fall back on.
constexpr std::string_view shipped_rules_path = "simulation/defaults/rules.json";

// The rules of the file at `path`, whose faults are told under `name`.
[[nodiscard]] std::expected<Rules, std::string> read_rules_at(const std::filesystem::path& path,
                                                              const std::string& name) {
  const auto text = read_settings_file(path);
  if (!text) return std::unexpected(read_failure_text(text.error(), name, path));
  auto rules = read_rules(*text);
  if (!rules) return std::unexpected("error in " + name + ": " + rules.error());
  return rules;
}

}  // namespace

Rules shipped_standard_rules() {
  const auto files = settings_files();
  const auto shipped = std::ranges::find(files, shipped_rules_path, &Embedded_file::path);
  if (shipped == files.end()) fatal("the shipped rules are missing");
  auto rules = read_rules(shipped->bytes);
  if (!rules) fatal("the shipped rules are broken: " + rules.error());
  return *rules;
}

std::expected<Rules, std::string> load_rules_file(const std::filesystem::path& path) {
  return read_rules_at(path, "the rules file");
}

std::expected<Rules, std::string> load_rules(const std::filesystem::path& simulation_folder) {
  const std::filesystem::path path = simulation_folder / "defaults/rules.json";
  std::error_code ignored;
  // The error_code overload keeps a failing lookup from throwing. A file that is found but cannot
  // be read or parsed is reported below, not replaced by the shipped rules.
  if (!std::filesystem::exists(path, ignored)) return shipped_standard_rules();
  return read_rules_at(path, "rules.json");
}

}  // namespace kavro
