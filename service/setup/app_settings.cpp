// The service's own settings of the data folder's config.json (not part of any game).
#include "service/setup/app_settings.h"

#include "service/setup/settings_file.h"
#include "simulation/checks/value_range.h"
#include "simulation/json/json.h"

namespace kavro {

std::expected<App_settings, std::string> load_app_settings(const std::filesystem::path& simulation_folder) {
  const std::filesystem::path path = simulation_folder / "config/config.json";
  App_settings settings;
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return settings;
  const auto text = read_settings_file(path);
  if (!text) return std::unexpected(read_failure_text(text.error(), "config.json", path));
  if (Status read = json::read_input_text(*text, settings); !read) {
    return std::unexpected("error in config.json: " + read.error());
  }
  if (Status valid = check_autosave_games(settings.Autosave_games); !valid) {
    return std::unexpected("error in config.json: " + valid.error());
  }
  return settings;
}

Status check_autosave_games(std::int64_t games) {
  // At least the running game's; a thousand games of three slots is far more than anybody keeps.
  return check_range("Autosave_games", static_cast<double>(games), {1, false, 1000});
}

}  // namespace kavro
