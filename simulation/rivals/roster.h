// A game from the new-game setup: the setup's checks, the seed, the player's company and the rivals.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "simulation/base/status.h"
#include "simulation/game/game_state.h"
#include "simulation/records/game_setup.h"
#include "simulation/records/list.h"
#include "simulation/records/sim_config.h"

namespace kavro {

inline constexpr std::int64_t most_rivals = 7;
inline constexpr std::size_t longest_company_name = 40;
// Seeds stay below 2^53 so that the page, whose numbers are doubles, shows them exactly.
inline constexpr std::int64_t largest_seed = (std::int64_t{1} << 53) - 1;

// Fails unless `name` is a name the player may give (a company's, their own): not blank, UTF-8, at
// most longest_company_name characters, no control characters. The error starts with `what`:
// "company name must not be empty".
[[nodiscard]] Status check_name(std::string_view what, const std::string& name);

// Fails with the first fault of the setup, in the panel's order: name, rivals, difficulty,
// length, seed.
[[nodiscard]] Status check_game_setup(const Game_setup& setup);

// A seed in 1 to largest_seed, different in every call.
std::int64_t pick_seed();

// The rivals of a game with this setup: companies 1 to Rivals, the characters dealt in turn from
// a starting point the seed chooses, all at the setup's difficulty.
List<Rival> deal_rivals(const Game_setup& setup);

// The name of the rival that runs company `company` (1 to most_rivals).
std::string rival_name(std::int64_t company);

// A new game from a checked setup whose seed is not 0: the player's company 0 and the rivals,
// every draw of the new game following from the seed, every month following `rules`.
[[nodiscard]] std::expected<Game_state, std::string> make_game(const Game_setup& setup, const Sim_config& config,
                                                               const Rules& rules = Rules{});

}  // namespace kavro
