// The data folder: chosen and set once at start-up, read by the game service.
#include "service/setup/data_folder.h"

#include <utility>

#include "platform/platform.h"

namespace kavro {
namespace {

// Written on the main thread before the shell starts any thread, only read afterwards.
std::filesystem::path data_folder_value;
std::filesystem::path simulation_folder_value;

}  // namespace

std::expected<std::filesystem::path, std::string> executable_folder() {
  auto path = platform::executable_path();
  if (!path) return std::unexpected(path.error());
  if (!path->has_parent_path())
    return std::unexpected("the executable's path has no folder: " + platform::path_text(*path));
  return path->parent_path() / "";  // keep the separator before the file name
}

std::expected<std::filesystem::path, std::string> choose_data_folder() {
  auto folder = executable_folder();
  if (!folder || platform::can_create_files_in(*folder)) return folder;
  auto user_folder = platform::user_data_folder();
  if (!user_folder)
    return std::unexpected("cannot find the folder for the game's data: the game's folder " +
                           platform::path_text(*folder) + " is read-only and " + user_folder.error());
  return user_folder;
}

void set_data_folder(std::filesystem::path folder) {
  data_folder_value = std::move(folder);
  simulation_folder_value = data_folder_value / "simulation/";
}

const std::filesystem::path& data_folder() { return data_folder_value; }

const std::filesystem::path& simulation_folder() { return simulation_folder_value; }

}  // namespace kavro
