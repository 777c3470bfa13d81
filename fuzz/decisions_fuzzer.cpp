// Fuzz target: a Decisionsold record as the page sends it with Submit_decisions, and, when its
// values are in range, three months of a small game run with it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/round_trip.h"
#include "simulation/base/check.h"
#include "simulation/checks/decision_ranges.h"
#include "simulation/game/game_state.h"
#include "simulation/game/generation.h"
#include "simulation/json/json.h"
#include "simulation/records/all.h"
#include "simulation/records/finite.h"
#include "tests/support/shipped_settings.h"

namespace {

// A new game of the shipped settings with 200 customers: enough for a market, quick to copy.
kavro::Game_state small_game() {
  auto game = kavro::New_game(1, "fuzz", kavro::shipped_config_with_population(200));
  KAVRO_CHECK(game.has_value(), "the shipped settings make a game");
  return std::move(*game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kavro::Game_state new_game = small_game();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavro::Decisionsold decisions;
  (void)kavro::json::read_text(text, decisions);
  kavro::fuzzing::check_round_trip(decisions);
  if (!kavro::check_decisions(decisions)) return 0;

  kavro::Game_state game = new_game;
  for (int month = 0; month < 3; ++month) {
    game.Current_decisions[0] = decisions;
    game.Decisions_submitted[0] = true;
    if (!game.Simulate_step()) break;  // a month may fail (selling what is not held); it must not crash
    KAVRO_CHECK(kavro::all_finite(game.Companies[0]), "an accepted month left a figure that is not a number");
  }
  return 0;
}
