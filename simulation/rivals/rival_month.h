// The rivals' part of a month: each rival decides from its own view and submits.
#pragma once

#include "simulation/game/game_state.h"

namespace kavro {

// What the rivals submit for the next month.
enum class Rival_choice {
  own,       ///< what each rival's strategy decides
  fallback,  ///< each rival's last accepted decisions (before its first month, idle ones)
};

// The rival that runs company `company`, or none for the player's.
const Rival* rival_of(const Game_state& game, std::int64_t company);

// The decisions `rival` submits for the next month.
Decisionsold rival_month_decisions(const Game_state& game, const Rival& rival, Rival_choice choice);

// Submits every rival's decisions for the next month, as a player's submission would.
void submit_rival_decisions(Game_state& game, Rival_choice choice);

}  // namespace kavro
