// App: making a new game, loading the configuration, and running or undoing a month.
#include <optional>
#include <utility>

#include "service/app.h"
#include "service/monthly_step.h"
#include "service/rival_month.h"
#include "service/settings_file.h"
#include "simulation/generation.h"
#include "simulation/json/json.h"

namespace kavro {

std::expected<std::int64_t, std::string> App::Trigger_simulation(bool) {
  std::lock_guard lock(mutex_);
  if (!game_loaded) return std::unexpected("game hasn't loaded yet");
  return trigger_month_with_rivals({game, step_snapshot, step_snapshot_taken});
}

std::expected<std::int64_t, std::string> App::Revert_simulation() {
  std::lock_guard lock(mutex_);
  if (!game_loaded) return std::unexpected("game hasn't loaded yet");
  return revert_month({game, step_snapshot, step_snapshot_taken});
}

std::int64_t App::New_simulation() {
  std::lock_guard lock(mutex_);
  // The old game and its snapshot go first, so two populations never live at once, and an undo
  // can never bring the old game back.
  game = Game_state{};
  step_snapshot = Game_state{};
  step_snapshot_taken = false;
  game = New_game(1, "Test_ui", config);
  game_loaded = true;
  return game.Step;
}

Status App::Initial_app_load() {
  std::lock_guard lock(mutex_);
  const std::string path = simulation_folder_ + "config/sim_config.json";
  const std::optional<std::string> text = read_whole_file(path);
  if (!text) return error("error loading sim_config.json at '" + path + "'");
  // Keys missing from the file keep the values of an earlier load.
  if (!json::read_text(*text, config)) return error("error in sim_config.json");
  return {};
}

}  // namespace kavro
