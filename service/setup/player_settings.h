// The player's settings of the data folder's settings.json: the Settings screen's choices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/base/status.h"
#include "simulation/records/game_setup.h"

namespace kavro {

// The fewest and most customers a game from the setup may have: below, no company's plant finds
// work; above, a month takes seconds and the population gigabytes.
inline constexpr std::int64_t fewest_market_customers = 100'000;
inline constexpr std::int64_t most_market_customers = 10'000'000;

// What settings.json sets; a key left out keeps its default.
struct Player_settings {
  std::int64_t Market_size = 0;  ///< customers of a game from the setup; 0: as sim_config.json says
  Game_setup Setup_defaults{"My Company", 3, "normal", 24, 0};  ///< what the setup panel starts from
  bool Autosave = true;                                         ///< whether each month is autosaved
  std::int64_t Autosave_games = 5;         ///< games whose autosaves are kept (config.json's by default)
  std::int64_t Turn_timer_seconds = 0;     ///< a hosted game's time for a month's decisions; 0: none
  std::string Player_name = "Player";      ///< the name shown when joining a hosted game
  std::string Number_grouping = "\u2019";  ///< the sign between groups of three digits
  std::int64_t Page_scale = 100;           ///< the page's size in percent
  bool Reduced_motion = false;             ///< no fades or slides

  static constexpr auto fields() {
    using R = Player_settings;
    return std::tuple{Field{"Market_size", &R::Market_size},
                      Field{"Setup_defaults", &R::Setup_defaults},
                      Field{"Autosave", &R::Autosave},
                      Field{"Autosave_games", &R::Autosave_games},
                      Field{"Turn_timer_seconds", &R::Turn_timer_seconds},
                      Field{"Player_name", &R::Player_name},
                      Field{"Number_grouping", &R::Number_grouping},
                      Field{"Page_scale", &R::Page_scale},
                      Field{"Reduced_motion", &R::Reduced_motion}};
  }
  friend bool operator==(const Player_settings&, const Player_settings&) = default;
};

// The settings and what the page shows beside them.
struct Settings_state {
  Player_settings Settings;
  std::string Problem;       ///< why settings.json was replaced by the defaults at start; empty when it was sound
  std::string Saves_folder;  ///< where the saves are, for the player to open

  static constexpr auto fields() {
    using R = Settings_state;
    return std::tuple{Field{"Settings", &R::Settings}, Field{"Problem", &R::Problem},
                      Field{"Saves_folder", &R::Saves_folder}};
  }
};

// Fails with the first fault, in the screen's order: "Market_size must be 0 or from 100000 to
// 10000000", the setup's own faults ("setup defaults: rivals must be between 0 and 7"), "Autosave_games
// must be 1000 or less", "Turn_timer_seconds must be 0 or from 15 to 3600", "player name must not be
// empty", "Number_grouping must be one of ’ , . or a space", "Page_scale must be 90 or more".
[[nodiscard]] Status check_player_settings(const Player_settings& settings);

// settings.json as read at start: the file's settings, or `defaults` and why they replaced it.
struct Loaded_player_settings {
  Player_settings settings;
  std::string problem;  ///< empty when the file was sound or missing
};

// Reads the settings at `path`. A missing file gives `defaults`. A file that cannot be read, is
// not JSON, or fails check_player_settings is moved aside to "<path>.broken" (so nothing the player
// wrote is lost) and replaced by `defaults`, with the problem naming the file and what was wrong.
[[nodiscard]] Loaded_player_settings load_player_settings(const std::filesystem::path& path,
                                                          const Player_settings& defaults);

// Replaces the file at `path` with `settings` at once: a crash leaves the old file or the new one.
[[nodiscard]] Status write_player_settings(const std::filesystem::path& path, const Player_settings& settings);

}  // namespace kavro
