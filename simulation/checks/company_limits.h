// The most machines, employees per group and warehouses a company may hold, and the check of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/base/status.h"

namespace kavro {

// The most machines a company may hold. 1,000 machines of the kind on offer make 15 million units
// a month, several times what a market of a million customers buys, so no company that plays to
// sell is held back; a company that holds more only grows its books (every machine books its
// depreciation every month).
inline constexpr std::int64_t max_machines = 1000;
// The most employees of one group (production or marketing): enough to staff max_machines
// machines that each need 5 workers, as the machine on offer does. Each employee books a pay line
// every month.
inline constexpr std::int64_t max_employees = 5000;
// The most warehouses a company may hold: 20 million units of room at 20,000 units each.
inline constexpr std::int64_t max_warehouses = 1000;

// Fails when adding `added` units to `held` ones would exceed `limit`; `action` and `units` word
// the error, e.g. "buying" and "machines".
[[nodiscard]] inline Status check_holding(std::int64_t held, std::int64_t added, std::int64_t limit,
                                          std::string_view action, std::string_view units) {
  if (added > limit - held) {
    return error(std::string(action) + " " + std::to_string(added) + " " + std::string(units) +
                 " would exceed the limit of " + std::to_string(limit) + " held");
  }
  return {};
}

}  // namespace kavro
