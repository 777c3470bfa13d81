// startup_probe: runs the shells' start-up and prints the data folder, so tests can start it from any folder.
#include <iostream>

#include "platform/platform.h"
#include "service/setup/data_folder.h"
#include "service/setup/startup.h"

int main() {
  kavro::start_up();
  std::cout << kavro::platform::path_text(kavro::data_folder()) << '\n';
  return 0;
}
