// The decisions a company's coming month starts from, and the default decisions file.
#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

#include "simulation/game/game_state.h"
#include "simulation/records/decisions.h"

namespace kavro {

// The default decisions of a first month: "defaults/decisions.json" of the simulation folder, or
// the shipped file when the folder has none (a data folder made before the file was shipped).
// Keys missing from the file are 0.
[[nodiscard]] std::expected<Decisionsold, std::string> load_default_decisions(
    const std::filesystem::path& simulation_folder);

// The decisions without the one-off actions of their month (hires and layoffs, machines and
// warehouses bought or sold, new loans or repayments, raises): what carries over to the next.
Decisionsold standing_decisions(Decisionsold decisions);

// What company `company`'s coming month starts from: its decisions submitted since the last
// month; else its last month's standing decisions; before the first month `defaults`. A
// Selling_price of 0 becomes the offer's current price.
Decisionsold working_decisions(const Game_state& game, std::size_t company, const Decisionsold& defaults);

}  // namespace kavro
