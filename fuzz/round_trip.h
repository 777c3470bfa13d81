// check_round_trip: what the JSON writer makes of a record must read back to the same record.
#pragma once

#include <string>

#include "simulation/base/check.h"
#include "simulation/json/json.h"

namespace kavro::fuzzing {

// Writes `record`, reads the text into a fresh record and checks that it equals the first: the
// writer and the reader agree on every field. Equal, not the same text: JSON's "-0" is the
// integer 0, so a negative zero comes back as zero, which compares equal.
template <class Record>
void check_round_trip(const Record& record) {
  const std::string written = json::write(record);
  Record again{};
  KAVRO_CHECK(json::read_text(written, again), "a written record does not read back");
  KAVRO_CHECK(again == record, "a record changes on its way through JSON");
}

}  // namespace kavro::fuzzing
