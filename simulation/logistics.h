// The logistics phase: the company's own warehouses bought or sold as decided.
#pragma once

#include <cstdint>

namespace kavro {

// Every warehouse bought is the same, whatever the settings.
inline constexpr std::int64_t warehouse_capacity = 20000;   ///< units of product it holds
inline constexpr float warehouse_operating_costs = 20000;   ///< its cost per month
inline constexpr float warehouse_price = 100000;            ///< price paid, and its book value

}  // namespace kavro
