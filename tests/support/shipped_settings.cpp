// The shipped settings files, read from the copy embedded into every build.
#include "tests/support/shipped_settings.h"

#include <nlohmann/json.hpp>

#include "cmake/embed/embedded_files.h"
#include "simulation/base/check.h"
#include "simulation/json/json.h"

namespace kavro {

// Finds embedded settings by exact path and derives each configuration from that one copy, either
// as JSON text or as a parsed record.
std::string_view shipped_settings_file(std::string_view path) {
  for (const Embedded_file& file : settings_files()) {
    if (file.path == path) return file.bytes;
  }
  KAVRO_CHECK(false, "the build embedded no such settings file");
  return {};
}

std::string shipped_sim_config() { return std::string(shipped_settings_file("simulation/config/sim_config.json")); }

std::string shipped_sim_config_with_population(std::int64_t population_size) {
  nlohmann::json config = nlohmann::json::parse(shipped_sim_config());
  // Replaces just this key; the dump is compact with sorted keys, so its bytes can differ from the
  // shipped file.
  config["Population_size"] = population_size;
  return config.dump();
}

Sim_config shipped_config_with_population(std::int64_t population_size) {
  Sim_config config;
  KAVRO_CHECK(json::read_text(shipped_sim_config(), config), "the shipped settings do not read");
  // Set after the read, so the file's own value cannot overwrite it.
  config.Population_size = population_size;
  return config;
}

}  // namespace kavro
