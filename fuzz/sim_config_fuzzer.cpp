// Fuzz target: a settings file's text read into Sim_config and checked, as Initial_app_load does;
// settings that pass the check must make a game (a small one: the population size is the one
// setting whose limit is the machine's memory).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/round_trip.h"
#include "simulation/checks/settings_ranges.h"
#include "simulation/game/game_state.h"
#include "simulation/game/generation.h"
#include "simulation/json/json.h"
#include "simulation/records/all.h"
#include "simulation/records/finite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavro::Sim_config config;
  (void)kavro::json::read_text(text, config);  // a failed read still applies the keys of the right kind
  kavro::fuzzing::check_round_trip(config);
  if (!kavro::check_sim_config(config)) return 0;
  config.Population_size = std::min<std::int64_t>(config.Population_size, 50);
  config.Max_base_need = std::min<std::int64_t>(config.Max_base_need, config.Min_base_need + 100);
  const auto game = kavro::New_game(2, "fuzz", config);
  KAVRO_CHECK(game.has_value(), "checked settings make a game");
  KAVRO_CHECK(kavro::all_finite(game->Companies[0]), "a new company holds a figure that is not a number");
  return 0;
}
