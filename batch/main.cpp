// kavro-batch: runs one game from the setup's settings with the player driven by a strategy or a
// file of decisions, and writes every company's figures of every month as CSV.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "batch/batch_game.h"
#include "batch/batch_options.h"
#include "platform/platform.h"
#include "simulation/base/workers.h"

namespace {

// An output stream's buffer that writes to a C stream: the standard streams as they were before
// the month's trace was sent away.
class File_buffer : public std::streambuf {
 public:
  explicit File_buffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
  kavro::worker_count();  // a bad KAVRO_WORKERS stops the program before any work
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::cout << kavro::batch_usage;
    return 0;
  }
  const auto options = kavro::parse_batch_options(arguments);
  if (!options) {
    std::cerr << "kavro-batch: " << options.error() << '\n' << kavro::batch_usage;
    return 2;
  }
  std::ofstream csv_file;
  if (!options->output.empty()) {
    csv_file.open(kavro::platform::path_from_text(options->output), std::ios::binary);
    if (!csv_file) {
      std::cerr << "kavro-batch: cannot write " << options->output << '\n';
      return 2;
    }
  }
  // The month's trace belongs to the game's console: here the standard streams carry only the
  // CSV and the progress lines, so the trace goes to the null device.
  const kavro::platform::Console_streams console = kavro::platform::divert_standard_streams();
  if (console.out == nullptr || console.err == nullptr) {
    std::fputs("kavro-batch: cannot set the standard streams aside\n", stderr);
    return 1;
  }
  File_buffer out_buffer(console.out);
  File_buffer err_buffer(console.err);
  std::ostream standard_out(&out_buffer);
  std::ostream progress(&err_buffer);
  std::ostream& csv = options->output.empty() ? standard_out : csv_file;

  const auto ran = kavro::run_batch_game(*options, csv, progress);
  if (!ran) {
    progress << "kavro-batch: " << ran.error().text << std::endl;
    return ran.error().exit_code;
  }
  csv.flush();
  return csv ? 0 : 1;
}
