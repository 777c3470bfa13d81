// The forecast of the coming month: the month run on a copy of the game.
#pragma once

#include <cstddef>
#include <expected>
#include <string>

#include "simulation/game/game_state.h"
#include "simulation/records/decisions.h"
#include "simulation/records/views.h"

namespace kavro {

// Runs the coming month on a copy of `game` with `decisions` (one per company) and returns what
// company `company`'s month would be. The copy is assigned into `copy`, as the snapshot before a
// month is, so a forecast after another one reuses its memory. It draws its own random numbers,
// so the real month differs by the market's draws and the staff's turnover. Fails with the
// month's error; `game` is never touched.
[[nodiscard]] std::expected<Forecast, std::string> forecast_month(const Game_state& game, std::size_t company,
                                                                  List<Decisionsold> decisions, Game_state& copy);

}  // namespace kavro
