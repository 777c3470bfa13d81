// Running_game: one game per data folder; a second start learns the running game's address.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kavro::windows {

// A block of shared memory named after the data folder, holding the address of the game that
// serves it. It lives as long as the process that made it, so a game that crashed leaves nothing
// stale behind.
class Running_game {
 public:
  explicit Running_game(const std::filesystem::path& data_folder);
  ~Running_game();
  Running_game(const Running_game&) = delete;
  Running_game& operator=(const Running_game&) = delete;

  // True when another process already serves this data folder.
  bool is_elsewhere() const { return elsewhere_; }
  // The other process's address, waiting while it is still starting; nothing after a few seconds.
  std::optional<std::string> address() const;
  // Tells later starts this process's address.
  void publish(const std::string& address);

 private:
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
  bool elsewhere_ = false;
};

}  // namespace kavro::windows
