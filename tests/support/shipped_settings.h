// The shipped settings files as the executables carry them, for tests, benchmarks and fuzzers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/records/sim_config.h"

namespace kavro {

// The bytes of the shipped settings file at `path` ("simulation/config/sim_config.json"); stops
// the program when the build embedded no such file.
std::string_view shipped_settings_file(std::string_view path);

// The shipped sim_config.json, byte for byte.
std::string shipped_sim_config();

// The shipped sim_config.json with another population size, as JSON text for a settings folder.
std::string shipped_sim_config_with_population(std::int64_t population_size);

// The shipped configuration with another population size.
Sim_config shipped_config_with_population(std::int64_t population_size);

}  // namespace kavro
