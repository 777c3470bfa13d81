// The shipped settings with a population of the test's size, for tests that run whole games.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/json/json.h"
#include "simulation/records/sim_config.h"

namespace kavro {

inline Sim_config shipped_config_with_population(std::int64_t population_size) {
  std::ifstream file(std::string(KAVRO_SOURCE_DIR) + "/simulation/config/sim_config.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  Sim_config config;
  EXPECT_TRUE(json::read_text(text.str(), config));
  config.Population_size = population_size;
  return config;
}

}  // namespace kavro
