// fatal: writes the dated message of an unrecoverable problem and ends the process.
#include "simulation/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kavro {

void fatal(std::string_view text) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::fflush(stdout);
  std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace kavro
