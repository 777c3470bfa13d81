// The table of the decisions' valid ranges and the check of a month's decisions.
#include "simulation/checks/decision_ranges.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "simulation/base/check.h"
#include "simulation/checks/company_limits.h"

namespace kavro {
namespace {

// A trillion: far beyond any budget a company of this game can pay, yet small enough that a year
// of such amounts, summed in double precision, stays exact to the cent.
constexpr double most_money = 1e12;
// The largest yearly salary or severance per head: with max_employees in each group a month's pay stays
// far below the range of the books.
constexpr double most_pay = 1e9;
// The counts a month may change come from what a company may hold: a decision can buy up to the
// limit or sell or lay off everything held.
constexpr auto most_machines = static_cast<double>(max_machines);
constexpr auto most_employees = static_cast<double>(max_employees);
constexpr auto most_warehouses = static_cast<double>(max_warehouses);

constexpr Decision_range ranges[] = {
    {"Sales_projection", {0, false, most_money}},
    {"Selling_price", {0, false, most_pay}},
    {"Marketing", {0, false, most_money}},
    {"Quality_development_investment", {0, false, most_money}},
    {"Ecological_production_investment", {0, false, most_money}},
    {"Durability_development_investment", {0, false, most_money}},
    {"Production_target", {0, false, most_money}},
    {"Purchase_of_machines", {0, false, most_machines}},
    {"Selling_of_machines", {0, false, most_machines}},
    {"Material_quality", {0, false, 10}},
    {"Percentage_of_ecological_energy", {0, false, 100}},
    {"Purchase_of_warehouses", {-most_warehouses, false, most_warehouses}},
    {"New_hires_in_production", {-most_employees, false, most_employees}},
    {"New_hires_in_marketing", {-most_employees, false, most_employees}},
    {"Base_pay_for_production", {0, false, most_pay}},
    {"Base_pay_for_marketing", {0, false, most_pay}},
    {"Raise_for_production_personelle", {-0.5, false, 1}},
    {"Raise_for_marketing_personelle", {-0.5, false, 1}},
    {"Severance_for_production_personelle", {0, false, most_pay}},
    {"Severance_for_marketing_personelle", {0, false, most_pay}},
    {"Working_hours_for_production", {0, true, 24}},
    {"Working_hours_for_marketing", {0, true, 24}},
    {"Investment_in_production_training", {0, false, most_money}},
    {"Investment_in_marketing_training", {0, false, most_money}},
    {"Increase_of_loans", {-most_money, false, most_money}},
    {"Dividends", {0, false, most_money}},
};

// "Working_hours_for_production" -> "Working hours for production".
std::string plain_words(std::string_view field) {
  std::string words(field);
  std::replace(words.begin(), words.end(), '_', ' ');
  return words;
}

}  // namespace

std::span<const Decision_range> decision_ranges() { return ranges; }

std::optional<Decision_range> decision_range(std::string_view field) {
  for (const Decision_range& range : ranges) {
    if (range.field == field) return range;
  }
  return std::nullopt;
}

Status check_decisions(const Decisionsold& decisions) {
  Status result;
  const auto check_field = [&](const auto& field) {
    if (!result) return;
    const std::optional<Decision_range> range = decision_range(field.name);
    KAVRO_CHECK(range.has_value(), "every field of Decisionsold has a range");
    result = check_range(plain_words(field.name), static_cast<double>(decisions.*(field.member)), range->range);
  };
  std::apply([&](const auto&... field) { (check_field(field), ...); }, Decisionsold::fields());
  return result;
}

}  // namespace kavro
