// Fuzz target: a Decisionsold record as the page sends it with Submit_decisions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/round_trip.h"
#include "simulation/json/json.h"
#include "simulation/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavro::Decisionsold decisions;
  (void)kavro::json::read_text(text, decisions);
  kavro::fuzzing::check_round_trip(decisions);
  return 0;
}
