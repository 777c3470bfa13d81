// The service's own settings of the data folder's config.json (not part of any game).
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/base/status.h"

namespace kavro {

// What config.json sets; a key left out keeps its value here.
struct App_settings {
  std::int64_t Autosave_games = 5;  ///< games whose autosaves are kept, the newest ones

  static constexpr auto fields() { return std::tuple{Field{"Autosave_games", &App_settings::Autosave_games}}; }
};

// The settings of "config/config.json" of the simulation folder; the defaults when there is no such
// file. A faulty file gives "error in config.json: " and what is wrong.
[[nodiscard]] std::expected<App_settings, std::string> load_app_settings(
    const std::filesystem::path& simulation_folder);

// Fails unless `games` autosaved games may be kept (1 to 1000): "Autosave_games must be 1 or more".
[[nodiscard]] Status check_autosave_games(std::int64_t games);

}  // namespace kavro
