// fatal: writes the dated message of an unrecoverable problem and ends the process.
#include "simulation/base/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "simulation/base/utf8_text.h"

namespace kavro {
namespace {

void (*fatal_message_display)(std::string_view) = nullptr;  // set once at start-up

}  // namespace

void show_fatal_messages_with(void (*show)(std::string_view text)) { fatal_message_display = show; }

void fatal(std::string_view text) {
  const std::tm local = platform::local_time(std::time(nullptr));
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  std::fflush(stdout);
  // The message may name a path of the data folder, which can hold any bytes.
  const std::string shown = trace_text(text);
  std::fprintf(stderr, "%s %s\n", stamp, shown.c_str());
  std::fflush(stderr);
  if (fatal_message_display != nullptr) fatal_message_display(text);
  std::exit(1);
}

}  // namespace kavro
