// kavro-batch: runs one game from the setup's settings with the player driven by a strategy or a
// file of decisions, and writes every company's figures of every month as CSV.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "batch/batch_game.h"
#include "batch/batch_options.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto options = kavro::parse_batch_options(arguments);
  if (!options) {
    std::cerr << "kavro-batch: " << options.error() << '\n' << kavro::batch_usage;
    return 2;
  }
  std::ofstream csv(options->output.empty() ? "/dev/stdout" : options->output, std::ios::binary);
  if (!csv) {
    std::cerr << "kavro-batch: cannot write " << options->output << '\n';
    return 2;
  }
  // The month's trace belongs to the game's console: here the standard streams carry only the
  // CSV and the progress lines, so the trace goes to the null device.
  std::ofstream progress("/dev/fd/" + std::to_string(::dup(2)));
  std::fflush(stdout);
  std::fflush(stderr);
  const int null_device = ::open("/dev/null", O_WRONLY);
  ::dup2(null_device, 2);
  if (options->output.empty()) {
    csv.close();
    csv.open("/dev/fd/" + std::to_string(::dup(1)), std::ios::binary);
    ::dup2(null_device, 1);
  }
  const auto ran = kavro::run_batch_game(*options, csv, progress);
  if (!ran) {
    progress << "kavro-batch: " << ran.error().text << std::endl;
    return ran.error().exit_code;
  }
  csv.flush();
  return csv ? 0 : 1;
}
