// A whole game as bytes and back: what a save holds before it is compressed.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "simulation/game/game_state.h"

namespace kavro {

// The game in the binary form: every field of Game_state's list, then what each customer owns.
// The customers' profiles are not stored; they are drawn again from the game's seed.
std::string encode_game(const Game_state& game);

// The game that encode_game wrote, its population drawn again from its seed and settings on
// `workers` workers (0: one per logical processor). Fails with "this save is damaged" when the
// bytes do not hold a game.
[[nodiscard]] std::expected<Game_state, std::string> decode_game(std::span<const char> bytes, unsigned workers = 0);

}  // namespace kavro
