// The CSV form of a batch game: one row per company and month.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include "simulation/game/game_state.h"

namespace kavro {

// The header line.
void write_csv_header(std::ostream& csv);

// One row per company for month `step` of the game: every league-table and financial-report
// figure, the company's bankruptcy and its decisions' main levers.
void write_csv_month(std::ostream& csv, const Game_state& game, std::int64_t step, std::string_view strategy);

}  // namespace kavro
