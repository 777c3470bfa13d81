// A company's current state and its history month by month, composed for the page.
#pragma once

#include <cstddef>

#include "simulation/game/game_state.h"
#include "simulation/records/views.h"

namespace kavro {

// Company `company` as it stands now, with the game's factors it needs (rates, the machine on
// offer, minimum wages).
Company_state company_state(const Game_state& game, std::size_t company);

// The company's series over every month run so far.
Company_history company_history(const Company& company);

// The month's income from units sold: its sales lines.
double sales_revenue(const Report& report);

}  // namespace kavro
