// The market at another number of customers than its configuration's.
#pragma once

#include <cstdint>

#include "simulation/records/sim_config.h"

namespace kavro {

// `config` with `customers` customers (at least 1). A smaller population keeps the market's size:
// each customer stands for as many of the configured customers and wants as many times their units
// (Population_size / customers, rounded down), so the companies' output meets the same demand. A
// larger population keeps each customer's needs, so the market grows with it.
[[nodiscard]] Sim_config with_customers(Sim_config config, std::int64_t customers);

}  // namespace kavro
