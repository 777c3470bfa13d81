// The check of a configuration read from sim_config.json: every field within its range.
#pragma once

#include "simulation/records/sim_config.h"
#include "simulation/status.h"

namespace kavro {

// Fails on the first field of `config` out of its range, naming it by its path in the settings
// file: "Population_size must be 1000000000 or less", "Default_company.Machines[2].Minimum_workers
// must be 1 or more". The ranges keep every size the game computes from the settings (customers,
// units owned, employees, machines, warehouses) countable without overflow; the memory a
// population needs is checked when a game is made. The reasons are in docs/RULES.md.
[[nodiscard]] Status check_sim_config(const Sim_config& config);

}  // namespace kavro
