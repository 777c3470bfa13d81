// The checks of the settings files: every field of sim_config.json and of rules.json within its range.
#pragma once

#include "simulation/base/status.h"
#include "simulation/records/rules.h"
#include "simulation/records/sim_config.h"

namespace kavro {

// Fails on the first field of `config` out of its range, naming it by its path in the settings
// file: "Population_size must be 1000000000 or less", "Default_company.Machines[2].Minimum_workers
// must be 1 or more". The ranges keep every size the game computes from the settings (customers,
// units owned, employees, machines, warehouses) countable without overflow; the memory a
// population needs is checked when a game is made. The reasons are in docs/RULES.md.
[[nodiscard]] Status check_sim_config(const Sim_config& config);

// Fails on the first rule out of its range, named by its key: "Promotion_memory must be 0.99 or
// less". The ranges keep every figure a month computes from the rules finite.
[[nodiscard]] Status check_rules(const Rules& rules);

}  // namespace kavro
