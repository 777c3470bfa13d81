// App: the game service's methods.
#include "service/app.h"

#include <utility>

namespace kavro {

App::App(std::string simulation_folder) : simulation_folder_(std::move(simulation_folder)) {}

void App::startup(void* context) {
  std::lock_guard lock(mutex_);
  ctx = context;
}

std::string App::Greet(std::string name) {
  // The greeting reads no member, so the lock guards no data here; it makes the call wait its turn
  // behind other published methods.
  std::lock_guard lock(mutex_);
  return "Hello " + name + ", It's show time!";
}

std::int64_t App::Get_simulation_step() {
  std::lock_guard lock(mutex_);
  return -1;
}

}  // namespace kavro
