// The company month's own steps: the report of the month and the offer's marketing strength.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "simulation/records/company.h"

namespace kavro {

// The report of the month being simulated (the last one opened), or an error when the company
// has none, i.e. a phase was run outside a month.
[[nodiscard]] std::expected<Report*, std::string> current_report(Company& company);

// The offer's marketing strength: the budget times 1 plus every marketing employee's
// (Skill × Motivation) × (Working_hours / 8), summed in list order.
float marketing_strength(const List<Employee>& marketing_personelle, float marketing_budget);

// The offer's promotion strength of the month: this month's marketing strength plus the share of
// last month's that the rules' promotion memory keeps.
float promotion_strength(float this_month, float last_month, const Rules& rules);

// The material quality the product is made of this month when the company chose `chosen` and
// made it of `last_month` before: the choice itself, or less under the rule Material_quality_step.
float material_in_use(float last_month, float chosen, const Rules& rules);

// The units of `stock` left unsold last month that age out under the rule Stock_ageing before
// this month's output joins them.
std::int64_t units_aged(std::int64_t stock, const Rules& rules);

}  // namespace kavro
