// App: the player's settings of the Settings screen.
#include <utility>

#include "service/app/app.h"

namespace kavro {

Settings_state App::Get_settings() {
  std::lock_guard lock(mutex_);
  return {settings_, settings_problem_, saves_folder_.string()};
}

Status App::Set_settings(Player_settings settings) {
  std::lock_guard lock(mutex_);
  if (Status valid = check_player_settings(settings); !valid) return valid;
  // Written before they count: settings the disk refused would be lost at the next start.
  if (Status written = write_player_settings(settings_path_, settings); !written) return written;
  settings_ = std::move(settings);
  return {};
}

}  // namespace kavro
