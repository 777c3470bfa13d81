// The most employees per group, machines and warehouses a company may hold, and the check of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/status.h"

namespace kavro {

// The most units of one kind (employees of a group, machines, warehouses) a company may hold.
// Far beyond any playable company: 100000 production employees staff 20000 machines that make
// several hundred times what the whole population can buy. It keeps a mistyped decision (say
// 10^12 hires) from exhausting memory, since every unit also books ledger lines each month.
inline constexpr std::int64_t max_holding = 100000;

// Fails when adding `added` units to `held` ones would exceed max_holding; `action` and `units`
// word the error, e.g. "buying" and "machines".
[[nodiscard]] inline Status check_holding(std::int64_t held, std::int64_t added, std::string_view action,
                            std::string_view units) {
  if (added > max_holding - held) {
    return error(std::string(action) + " " + std::to_string(added) + " " + std::string(units) +
                 " would exceed the limit of " + std::to_string(max_holding) + " held");
  }
  return {};
}

}  // namespace kavro
