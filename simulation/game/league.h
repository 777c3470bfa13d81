// The market seen from outside: the league table of a month, every company's share over the
// game, the score that ranks the companies, and the end of a game.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/base/status.h"
#include "simulation/game/game_state.h"
#include "simulation/records/league.h"

namespace kavro {

// True for a company no rival runs: the player's.
bool is_player_company(const Game_state& game, std::int64_t company);

// What the company owned less what it owed when a month's books closed (its private equity):
// cash, stock and equipment less every loan. A report without a balance sheet has its cash.
double equity_in(const Report& report);

// The month's sales of a report: the sum of its sales lines.
double revenue_of(const Report& report);

// Every company in the simulated month `step`, ranked by market share (then revenue, then index).
List<League_row> league_table(const Game_state& game, std::int64_t step);

// Every company's market share in every simulated month, in company order.
List<Market_share_series> market_share_history(const Game_state& game);

// Whether the game has ended and every company ranked by score (equity plus cumulative profit,
// then the last month's market share, then index; a bankrupt company last). A player's bankruptcy
// ends the game.
Game_result game_result(const Game_state& game);

// Fails with "the game has ended after <n> months" once the chosen length has been played.
[[nodiscard]] Status check_game_goes_on(const Game_state& game);

}  // namespace kavro
