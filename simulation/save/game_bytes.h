// A whole game as bytes and back: what a save holds before it is compressed.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "simulation/game/game_state.h"

namespace kavro {

// What the game's bytes hold after the customers' units: the market's counts of the last month,
// kept since save format 4; the older form ends with the units.
enum class Game_bytes_form { without_market_counts, with_market_counts };

// The game in the binary form: every field of Game_state's list, then what each customer owns,
// then the market's counts of the last month. The customers' profiles are not stored; they are
// drawn again from the game's seed.
std::string encode_game(const Game_state& game);

// The game that encode_game wrote in `form`, its population drawn again from its seed and
// settings on `workers` workers (0: one per logical processor); a game of the older form has no
// market counts until its next month. Fails with "this save is damaged" when the bytes do not
// hold a game.
[[nodiscard]] std::expected<Game_state, std::string> decode_game(
    std::span<const char> bytes, Game_bytes_form form = Game_bytes_form::with_market_counts, unsigned workers = 0);

}  // namespace kavro
