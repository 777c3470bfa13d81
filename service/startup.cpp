// Start-up: the data folder and the copy of the embedded settings tree into it.
#include "service/startup.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "service/data_folder.h"
#include "simulation/fatal.h"

namespace kavro {
namespace {

bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }

// Creates every folder on the way to `relative_file` that the previous files did not need.
bool make_parent_folders(const std::string& root, std::string_view relative_file, std::string& made_up_to) {
  for (auto slash = relative_file.find('/'); slash != std::string_view::npos; slash = relative_file.find('/', slash + 1)) {
    const std::string_view folder = relative_file.substr(0, slash);
    if (made_up_to.starts_with(folder) && (made_up_to.size() == folder.size() || made_up_to[folder.size()] == '/')) continue;
    if (!make_folder(root + std::string(folder))) return false;
    made_up_to = folder;
  }
  return true;
}

// Creates `path` exclusively and writes `bytes`; removes the file again when writing fails.
bool write_new_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  written = (::close(fd) == 0) && written;
  if (!written) ::unlink(path.c_str());
  return written;
}

}  // namespace

void copy_settings_tree(std::string_view data_folder, std::span<const Embedded_file> files) {
  const std::string root(data_folder);
  std::string made_up_to;  // the deepest folder created so far; the walk visits each folder once
  for (const Embedded_file& file : files) {
    if (!make_parent_folders(root, file.path, made_up_to)) return;
    if (!write_new_file(root + std::string(file.path), file.bytes)) return;
  }
}

void ensure_settings(std::string_view data_folder) {
  const std::string config_folder = std::string(data_folder) + "simulation/config";
  DIR* listing = ::opendir(config_folder.c_str());
  if (listing != nullptr) {
    ::closedir(listing);
    return;
  }
  if (errno != ENOENT) fatal("cannot list the folder " + config_folder + ": " + std::strerror(errno));
  copy_settings_tree(data_folder, settings_files());
}

void start_up() {
  auto folder = executable_folder();
  if (!folder) fatal(folder.error());
  ensure_settings(*folder);
  set_data_folder(std::move(*folder));
}

}  // namespace kavro
