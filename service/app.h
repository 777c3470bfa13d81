// App: the game service whose published methods are the page's only way into the game.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace kavro {

// The game service. It owns the process-wide game state; every published method holds the
// service-wide lock for its whole duration, because the shells serve each call on its own thread.
class App {
 public:
  // `simulation_folder` is the data folder followed by "simulation/".
  explicit App(std::string simulation_folder);

  // Start-up hook: keeps the shell's context. Not published to the page.
  void startup(void* context);

  // "Hello <name>, It's show time!"
  std::string Greet(std::string name);
  // The game's Step; -1 before the first game.
  std::int64_t Get_simulation_step();

 private:
  std::mutex mutex_;  // guards everything below
  void* ctx = nullptr;  ///< the shell's context from the start-up hook; unused by the game
  std::string simulation_folder_;
};

}  // namespace kavro
