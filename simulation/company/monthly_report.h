// The month's report of a company: Company::compile_reports, compile_sales_report and the market
// share rule they use.
#pragma once

#include <cstdint>

#include "simulation/records/company.h"

namespace kavro {

// A company's units sold as a percentage of all units sold in the market, in single precision.
// A month in which nothing at all was sold gives every company a share of 0.
float market_share(std::int64_t products_sold, std::int64_t market_products_sold);

}  // namespace kavro
