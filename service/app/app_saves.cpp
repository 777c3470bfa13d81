// App: saving the running game, loading a saved one, and listing and deleting saves.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/platform.h"
#include "service/app/app.h"
#include "service/saves/save_names.h"
#include "simulation/save/game_bytes.h"

namespace kavro {

Status App::Save_game(std::string name) {
  Mutex_lock lock(mutex_);
  if (Status loaded = played_.check_loaded(); !loaded) return loaded;
  if (Status valid = check_manual_save_name(name); !valid) return valid;
  return write_save(saves_folder_ / save_file_name(name),
                    {summarize(game(), name, false), encode_game(game()), save_seats()});
}

std::expected<std::int64_t, std::string> App::Load_game(std::string name) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_save_name(name); !valid) return std::unexpected(valid.error());
  // An autosave still being written would otherwise be read half done.
  autosaver_.wait();
  auto loaded = read_save(saves_folder_ / save_file_name(name));
  if (!loaded) return std::unexpected(loaded.error());
  // The old game goes first, so two populations live at once only while the save is read.
  drop_game();
  return take_game(std::move(*loaded));
}

List<Save_summary> App::List_saves() {
  Mutex_lock lock(mutex_);
  autosaver_.wait();
  List<Save_summary> saves = List<Save_summary>::empty_list();
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(saves_folder_, failed)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != save_extension) continue;
    if (!check_save_name(platform::path_text(path.stem()))) continue;  // not a name a save could have been given
    saves.push_back(listed_save(path));
  }
  // Newest first (the text of a UTC time sorts as the time), the unreadable ones last.
  std::ranges::stable_sort(saves.items(), [](const Save_summary& a, const Save_summary& b) {
    if (a.Problem.empty() != b.Problem.empty()) return a.Problem.empty();
    if (a.Saved_at != b.Saved_at) return a.Saved_at > b.Saved_at;
    return a.Name < b.Name;
  });
  return saves;
}

Status App::Delete_save(std::string name) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_save_name(name); !valid) return valid;
  autosaver_.wait();
  const std::filesystem::path path = saves_folder_ / save_file_name(name);
  std::error_code failed;
  // Only a save file: a folder or anything else of that name is not the player's to delete here.
  const auto status = std::filesystem::symlink_status(path, failed);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return error("this is not a save file");
  if (!std::filesystem::remove(path, failed)) {
    return error(failed ? "the save could not be deleted: " + failed.message() : "this save does not exist");
  }
  return {};
}

std::string App::Get_autosave_problem() {
  autosaver_.wait();  // outside the service lock: the other calls go on meanwhile
  Mutex_lock lock(mutex_);
  take_autosave_failures();
  return autosaver_.last_problem();
}

void App::take_autosave_failures() {
  for (Autosave_failure& failure : autosaver_.take_failures()) {
    if (!played_.loaded() || failure.game_id != game().Game_id) continue;  // of a game no longer played
    autosave_warnings_.push_back({failure.month, "warning",
                                  "Month " + std::to_string(failure.month + 1) + ": the autosave failed (" +
                                      failure.problem + "); it is tried again after the next month."});
  }
}

void App::wait_for_autosave() { autosaver_.wait(); }

}  // namespace kavro
