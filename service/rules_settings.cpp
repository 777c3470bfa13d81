// Loading a game's rules from the data folder or from the shipped settings.
#include "service/rules_settings.h"

#include <string_view>

#include "cmake/embed/embedded_files.h"
#include "service/settings_file.h"
#include "simulation/fatal.h"
#include "simulation/rules/rules_file.h"

namespace kavro {
namespace {

// Turns settings text into Rules through read_rules, taking it from the embedded files, the
// simulation folder or a path the caller names. Only load_rules falls back from a file to the
// embedded set.
constexpr std::string_view shipped_rules_path = "simulation/defaults/rules.json";

}  // namespace

Rules shipped_standard_rules() {
  for (const Embedded_file& file : settings_files()) {
    if (file.path != shipped_rules_path) continue;
    auto rules = read_rules(file.bytes);
    // The plain Rules return type has no room for an error, so broken shipped rules go to fatal.
    if (!rules) fatal("the shipped rules are broken: " + rules.error());
    return *rules;
  }
  fatal("the shipped rules are missing");
}

std::expected<Rules, std::string> load_rules_file(const std::string& path) {
  const auto text = read_whole_file(path);
  if (!text) return std::unexpected("error in " + path + ": cannot read the file");
  auto rules = read_rules(*text);
  if (!rules) return std::unexpected("error in " + path + ": " + rules.error());
  return rules;
}

std::expected<Rules, std::string> load_rules(const std::string& simulation_folder) {
  const std::string path = simulation_folder + "defaults/rules.json";
  const auto text = read_whole_file(path);
  // Only a failed read leads to the shipped rules. A file that was read but rejected returns its
  // error, so a mistake in it is not silently replaced by the Standard set.
  if (!text) return shipped_standard_rules();
  auto rules = read_rules(*text);
  if (!rules) return std::unexpected("error in rules.json: " + rules.error());
  return rules;
}

}  // namespace kavro
