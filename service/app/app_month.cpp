// App: making a new game, loading the configuration, and running or undoing a month.
#include <filesystem>
#include <new>
#include <utility>

#include "service/app/app.h"
#include "service/play/month_with_rivals.h"
#include "service/saves/save_names.h"
#include "service/setup/settings_file.h"
#include "simulation/checks/settings_ranges.h"
#include "simulation/game/generation.h"
#include "simulation/game/league.h"
#include "simulation/json/json.h"
#include "simulation/save/game_bytes.h"

namespace kavro {

std::expected<std::int64_t, std::string> App::Trigger_simulation(bool) {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  auto stepped = trigger_month_with_rivals(played_);
  // The game is as it was, but the player is told which month failed and why; a game that has
  // ended has no month to fail.
  if (!stepped && check_game_goes_on(game())) {
    const std::int64_t month = game().Step + 1;
    game().month_failures.push_back(
        {month, "warning", "Month " + std::to_string(month + 1) + " failed: " + stepped.error()});
  }
  // The game's bytes are taken here, under the lock; compressing and writing them happens on
  // the autosaver's thread, so the month answers without waiting for the disk. The month is
  // complete by now: an autosave without the memory for the game's bytes fails as a save does,
  // never the month.
  if (stepped && settings_.Autosave) {
    try {
      autosaver_.write(saves_folder_ / autosave_file_name(game()),
                       {summarize(game(), autosave_name(game()), true), encode_game(game()), save_seats()},
                       settings_.Autosave_games);
    } catch (const std::bad_alloc&) {
      autosaver_.fail_for_lack_of_memory(game().Game_id, game().Step);
    }
  }
  return stepped;
}

std::expected<std::int64_t, std::string> App::Revert_simulation() {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return std::unexpected(loaded.error());
  auto reverted = played_.undo_month();
  const std::int64_t step = game().Step;
  if (reverted) std::erase_if(autosave_warnings_.items(), [step](const Message& m) { return m.Step > step; });
  return reverted;
}

std::expected<std::int64_t, std::string> App::New_simulation() {
  Mutex_lock lock(mutex_);
  // The settings are checked before the old game goes: a configuration that cannot make a
  // population leaves the running game as it was. (Only running out of memory while drawing, which
  // the check cannot foresee, ends the old game without a new one.)
  if (Status valid = check_population_settings(config); !valid) return std::unexpected(valid.error());
  drop_game();
  auto made = New_game(1, "Test_ui", config);
  if (!made) return std::unexpected(std::move(made.error()));
  made->Game_id = new_game_id();
  return take_game(std::move(*made));
}

void App::drop_game() {
  // The old game, its snapshot and the last forecast's copy go first, so two populations never
  // live at once, and an undo can never bring the old game back.
  played_.clear();
  forecast_copy_ = Game_state{};
  autosave_warnings_ = List<Message>{};
}

std::int64_t App::take_game(Game_state next) {
  played_.replace(std::move(next));
  return game().Step;
}

Status App::Initial_app_load() {
  Mutex_lock lock(mutex_);
  const std::filesystem::path path = simulation_folder_ / "config/sim_config.json";
  const auto text = read_settings_file(path);
  if (!text) return error(read_failure_text(text.error(), "sim_config.json", path));
  // Keys missing from the file keep the values of an earlier load. A file with any fault changes
  // nothing: it is read into a copy, which replaces the configuration only when all of it is sound.
  Sim_config loaded = config;
  if (Status read = json::read_input_text(*text, loaded); !read)
    return error("error in sim_config.json: " + read.error());
  if (Status valid = check_sim_config(loaded); !valid) return error("error in sim_config.json: " + valid.error());
  const auto settings = load_app_settings(simulation_folder_);
  if (!settings) return error(settings.error());
  config = std::move(loaded);
  // config.json's number of autosaved games is the default of the Settings screen's.
  Player_settings defaults;
  defaults.Autosave_games = settings->Autosave_games;
  Loaded_player_settings player = load_player_settings(settings_path_, defaults);
  settings_ = std::move(player.settings);
  settings_problem_ = std::move(player.problem);
  return {};
}

}  // namespace kavro
