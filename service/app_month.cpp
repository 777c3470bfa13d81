// App: making a new game, loading the configuration, and running or undoing a month.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "service/app.h"
#include "service/monthly_step.h"
#include "simulation/generation.h"
#include "service/save_names.h"
#include "simulation/json/json.h"
#include "simulation/random.h"
#include "simulation/save/game_bytes.h"

namespace kavro {
namespace {

// The whole content of a readable regular file, or nothing.
std::optional<std::string> read_whole_file(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

std::expected<std::int64_t, std::string> App::Trigger_simulation(bool) {
  std::lock_guard lock(mutex_);
  if (!game_loaded) return std::unexpected("game hasn't loaded yet");
  const auto step = trigger_month({game, step_snapshot, step_snapshot_taken});
  // The game's bytes are taken here, under the lock; compressing and writing them happens on
  // the autosaver's thread, so the month answers without waiting for the disk.
  if (step) autosaver_.write(saves_folder_ / autosave_file_name(game), {summarize(game, autosave_name(game), true), encode_game(game)});
  return step;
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
  game.Game_id = static_cast<std::int64_t>(random::fresh_seed() | 1);  // never 0, which means none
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
