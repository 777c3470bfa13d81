// The data folder: found from /proc/self/exe, set once at start-up, read by the game service.
#include "service/data_folder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kavro {
namespace {

// Written on the main thread before the shell starts any thread, only read afterwards.
std::string data_folder_value;
std::string simulation_folder_value;

}  // namespace

std::expected<std::string, std::string> executable_folder() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::unexpected(std::string("cannot find the executable's path: ") + std::strerror(errno));
    if (static_cast<std::size_t>(length) < buffer.size()) {
      std::string path(buffer.data(), static_cast<std::size_t>(length));
      const auto slash = path.rfind('/');
      if (slash == std::string::npos) return std::unexpected("the executable's path has no folder: " + path);
      path.erase(slash + 1);  // keep the separator before the file name
      return path;
    }
    buffer.resize(buffer.size() * 2);  // the path may have been cut short
  }
}

void set_data_folder(std::string folder) {
  data_folder_value = std::move(folder);
  simulation_folder_value = data_folder_value + "simulation/";
}

const std::string& data_folder() { return data_folder_value; }

const std::string& simulation_folder() { return simulation_folder_value; }

}  // namespace kavro
