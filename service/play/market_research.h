// The Market window's figures: the market's own counts of the last month, what customers value
// and the player's demand at other prices.
#pragma once

#include <cstddef>

#include "simulation/game/game_state.h"
#include "simulation/records/market_research.h"

namespace kavro {

// Customers the demand curve samples: enough for a curve within a few per cent (a customer's need
// varies widely, so a thousand would miss by a tenth), few enough that its eleven prices cost a
// small part of a month.
inline constexpr std::int64_t demand_curve_customers = 4096;

// The research of the last month played, seen by company `company`: it has no counts (Counted
// false) before the first month, and after loading a save older than the counts, until a month
// is played.
Market_research market_research(const Game_state& game, std::size_t company);

}  // namespace kavro
