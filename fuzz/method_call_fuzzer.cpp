// Fuzz target: calls through the method table exactly as a shell makes them from the page.
//
// An input is a list of lines "<method> <JSON array of arguments>". Each input starts from a new
// game of a small population, so every input replays alone. Every answer must be valid JSON:
// a result as it is, an error text once written as a JSON string (as the shells send it).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "cmake/embed/embedded_files.h"
#include "service/app/app.h"
#include "service/app/method_table.h"
#include "service/setup/startup.h"
#include "simulation/base/check.h"
#include "simulation/game/game_state.h"
#include "simulation/json/json.h"
#include "simulation/records/all.h"
#include "tests/support/shipped_settings.h"

namespace {

// Customers of the fuzzed games: enough for a market, few enough for thousands of months.
constexpr std::int64_t fuzz_population = 200;

// The data folder of this process's fuzzed service.
std::filesystem::path data_folder() {
  return std::filesystem::temp_directory_path() / ("kavro_fuzz_" + std::to_string(::getpid()));
}

// A simulation folder holding the shipped settings with a small population.
std::string prepare_simulation_folder() {
  const std::filesystem::path data = data_folder();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  kavro::copy_settings_tree(data.string() + "/", kavro::settings_files());
  std::ofstream(data / "simulation/config/sim_config.json", std::ios::binary | std::ios::trunc)
      << kavro::json::write(kavro::shipped_config_with_population(fuzz_population));
  return data.string() + "/simulation/";
}

struct Fuzzed_service {
  kavro::App app{prepare_simulation_folder()};
  kavro::Method_table table{app};
  Fuzzed_service() { KAVRO_CHECK(table.call("Initial_app_load", "[]").has_value(), "the settings do not load"); }
  ~Fuzzed_service() {
    // An autosave still writing holds its file open, and Windows cannot remove an open file.
    app.wait_for_autosave();
    std::error_code ignored;
    std::filesystem::remove_all(data_folder(), ignored);
  }
};

void check_answer(const kavro::Call_result& answer) {
  if (answer) {
    KAVRO_CHECK(kavro::json::parse(*answer).has_value(), "a call's result is not valid JSON");
  } else {
    const std::string sent = kavro::json::write(answer.error().text);
    KAVRO_CHECK(kavro::json::parse(sent).has_value(), "a call's error text does not travel as JSON");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fuzzed_service service;
  check_answer(service.table.call("New_simulation", "[]"));
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t space = line.find(' ');
    const std::string_view name = line.substr(0, space);
    const std::string_view arguments = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    check_answer(service.table.call(name, arguments));
  }
  return 0;
}
