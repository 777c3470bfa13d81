// Start-up: the data folder and the copy of the embedded settings tree into it.
#include "service/setup/startup.h"

#include <string>
#include <system_error>

#include "platform/platform.h"
#include "service/setup/data_folder.h"
#include "simulation/base/fatal.h"
#include "simulation/base/workers.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// Creates the folder with all permission bits (before the process's mask); an existing one is fine.
bool make_folder(const fs::path& path) {
  std::error_code error;
  fs::create_directory(path, error);
  return !error;
}

// Creates every folder on the way to `relative_file` that the previous files did not need.
bool make_parent_folders(const fs::path& root, std::string_view relative_file, std::string& made_up_to) {
  for (auto slash = relative_file.find('/'); slash != std::string_view::npos;
       slash = relative_file.find('/', slash + 1)) {
    const std::string_view folder = relative_file.substr(0, slash);
    if (made_up_to.starts_with(folder) && (made_up_to.size() == folder.size() || made_up_to[folder.size()] == '/'))
      continue;
    if (!make_folder(root / platform::path_from_text(folder))) return false;
    made_up_to = folder;
  }
  return true;
}

}  // namespace

void copy_settings_tree(const fs::path& data_folder, std::span<const Embedded_file> files) {
  std::string made_up_to;  // the deepest folder created so far; the walk visits each folder once
  for (const Embedded_file& file : files) {
    if (!make_parent_folders(data_folder, file.path, made_up_to)) return;
    if (!platform::create_new_file(data_folder / platform::path_from_text(file.path), file.bytes)) return;
  }
}

void ensure_settings(const fs::path& data_folder) {
  const fs::path config_folder = data_folder / "simulation/config";
  std::error_code error;
  const fs::directory_iterator listing(config_folder, error);
  if (!error) return;
  if (error != std::errc::no_such_file_or_directory)
    fatal("cannot list the folder " + platform::path_text(config_folder) + ": " + error.message());
  copy_settings_tree(data_folder, settings_files());
}

void start_up() {
  worker_count();  // a bad KAVRO_WORKERS stops the program now, not at the first new game
  auto folder = choose_data_folder();
  if (!folder) fatal(folder.error());
  ensure_settings(*folder);
  set_data_folder(std::move(*folder));
}

}  // namespace kavro
