// Reading and checking a rules file.
#include "simulation/rules/rules_file.h"

#include <cmath>
#include <tuple>

#include "simulation/json/json.h"
#include "simulation/json/writer.h"

namespace kavro {
namespace {

bool is_known_key(std::string_view key) {
  return std::apply([key](const auto&... field) { return ((field.name == key) || ...); }, Rules::fields());
}

std::string number_text(double value) {
  std::string text;
  json::append_number(text, value);
  return text;
}

std::expected<void, std::string> in_range(const char* name, double value, double lowest, double highest) {
  if (!std::isfinite(value) || value < lowest || value > highest) {
    return std::unexpected("rule " + std::string(name) + " must be between " + number_text(lowest) + " and " + number_text(highest));
  }
  return {};
}

}  // namespace

std::expected<void, std::string> check_rules(const Rules& r) {
  const struct {
    const char* name;
    double value, lowest, highest;
  } ranges[] = {
      {"Skill_ceiling", r.Skill_ceiling, 0.1, 100},
      {"Promotion_appeal", r.Promotion_appeal, 0, 100},
      {"Promotion_reference", r.Promotion_reference, 1, 1e12},
      {"Promotion_memory", r.Promotion_memory, 0, 0.99},
      {"Material_quality_cost", r.Material_quality_cost, 0, 1e6},
      {"Ecological_energy_cost", r.Ecological_energy_cost, 0, 1e6},
      {"Product_lifetime", static_cast<double>(r.Product_lifetime), 0, 120},
      {"Interest_rate", r.Interest_rate, 0, 1},
      {"Bridge_loan_interest_rate", r.Bridge_loan_interest_rate, 0, 1},
      {"Credit_limit", r.Credit_limit, 0, 1e15},
      {"Starting_balance", r.Starting_balance, 0, 1e15},
      {"Material_price", r.Material_price, 0, 1e6},
  };
  for (const auto& range : ranges) {
    if (auto checked = in_range(range.name, range.value, range.lowest, range.highest); !checked) return checked;
  }
  return {};
}

std::expected<Rules, std::string> read_rules(std::string_view text) {
  const auto parsed = json::parse(text);
  if (!parsed) return std::unexpected("rules file is not valid JSON: " + parsed.error());
  if (parsed->kind != json::Value::Kind::object) return std::unexpected("rules file must hold a JSON object");
  for (const auto& [key, value] : parsed->members) {
    if (!is_known_key(key)) return std::unexpected("unknown rule " + key);
  }
  Rules rules;
  if (!json::read(*parsed, rules)) return std::unexpected("a rule in the rules file has a value of the wrong kind");
  if (auto checked = check_rules(rules); !checked) return std::unexpected(checked.error());
  return rules;
}

}  // namespace kavro
