// Fuzz target: a settings file's text read into Sim_config, as Initial_app_load reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/round_trip.h"
#include "simulation/json/json.h"
#include "simulation/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavro::Sim_config config;
  (void)kavro::json::read_text(text, config);  // a failed read still applies the keys of the right kind
  kavro::fuzzing::check_round_trip(config);
  return 0;
}
