// App: the player's settings of the Settings screen.
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "service/app/app.h"

namespace kavro {

Settings_state App::Get_settings() {
  Mutex_lock lock(mutex_);
  return {settings_, settings_problem_, saves_folder_.string()};
}

Status App::Set_settings(Player_settings settings) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_player_settings(settings); !valid) return valid;
  // Written before they count: settings the disk refused would be lost at the next start.
  if (Status written = write_player_settings(settings_path_, settings); !written) return written;
  settings_ = std::move(settings);
  return {};
}

Status App::Open_saves_folder() {
  Mutex_lock lock(mutex_);
  // Before the first save there is no folder to show.
  std::error_code ignored;
  std::filesystem::create_directories(saves_folder_, ignored);
  if (auto opened = platform::open_in_file_manager(saves_folder_); !opened) {
    std::string text = "the saves folder could not be opened: ";
    text += opened.error();
    return error(text);
  }
  return {};
}

}  // namespace kavro
