// The logistics phase: the company's own warehouses bought or sold as decided.
#pragma once

#include <cstdint>

namespace kavro {

// Every warehouse bought is the same, whatever the settings.
inline constexpr std::int64_t warehouse_capacity = 20000;  ///< units of product it holds
inline constexpr float warehouse_operating_costs = 20000;  ///< its cost per month
inline constexpr float warehouse_price = 100000;           ///< price paid, its book value when bought
// Share of every warehouse's book value written off each month: a building outlasts a machine,
// about a twentieth of its value goes in a year.
inline constexpr float warehouse_depreciation_rate = 0.004f;

}  // namespace kavro
