// Reading and checking a rules file.
#include "simulation/rules/rules_file.h"

#include <tuple>

#include "simulation/checks/settings_ranges.h"
#include "simulation/json/json.h"

namespace kavro {
namespace {

// Turns rules text into a checked Rules record in stages: parse, require an object, match each key
// against the names in Rules::fields(), fill the record, check its values. The first stage that
// fails ends the read with its own error text.
bool is_known_key(std::string_view key) {
  return std::apply([key](const auto&... field) { return ((field.name == key) || ...); }, Rules::fields());
}

}  // namespace

std::expected<Rules, std::string> read_rules(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed) return std::unexpected(parsed.error());
  if (parsed->kind != json::Value::Kind::object) return std::unexpected("rules file must hold a JSON object");
  // Comes before the record is filled, so an unknown key is reported ahead of a bad value.
  for (const auto& [key, value] : parsed->members) {
    if (!is_known_key(key)) return std::unexpected("unknown rule " + key);
  }
  Rules rules;
  if (Status read = json::read_input(*parsed, rules); !read) return std::unexpected(read.error());
  if (Status checked = check_rules(rules); !checked) return std::unexpected(checked.error());
  return rules;
}

}  // namespace kavro
