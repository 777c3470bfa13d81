// The month's books of a company: Company::calculate_budget and the tax rule it applies.
#pragma once

#include "simulation/records/company.h"

namespace kavro {

// The taxes on a month's operating profit, as a ledger value: minus the profit times the rate,
// rounded to cents, or 0 when there was no profit.
double taxes_on(double operating_profit, float tax_rate);

}  // namespace kavro
