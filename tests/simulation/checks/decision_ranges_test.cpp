// Tests of the decisions' ranges: one per field, and the bounds themselves.
#include "simulation/checks/decision_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace kavro {
namespace {

TEST(DecisionRanges, EveryFieldHasOneRangeInTheRecordsOrder) {
  std::vector<std::string_view> fields;
  std::apply([&](const auto&... field) { (fields.push_back(field.name), ...); }, Decisionsold::fields());
  std::vector<std::string_view> ranged;
  for (const Decision_range& range : decision_ranges()) ranged.push_back(range.field);
  EXPECT_EQ(ranged, fields);
}

// Each bound is allowed, the next value past it is not; "above" bounds are not allowed themselves.
TEST(DecisionRanges, BoundsAreWhereTheTableSays) {
  const auto with = [](auto change) {
    Decisionsold decisions;
    decisions.Working_hours_for_production = decisions.Working_hours_for_marketing = 8;
    change(decisions);
    return check_decisions(decisions);
  };
  EXPECT_TRUE(with([](Decisionsold& d) { d.Marketing = 0; }));
  EXPECT_TRUE(with([](Decisionsold& d) { d.Raise_for_production_personelle = -0.5f; }));
  EXPECT_TRUE(with([](Decisionsold& d) { d.Raise_for_production_personelle = 1; }));
  EXPECT_TRUE(with([](Decisionsold& d) { d.Working_hours_for_production = 24; }));
  EXPECT_TRUE(with([](Decisionsold& d) { d.New_hires_in_production = -5000; }));
  EXPECT_EQ(with([](Decisionsold& d) { d.Raise_for_production_personelle = std::nextafter(1.0f, 2.0f); }),
            error("Raise for production personelle must be 1 or less"));
  EXPECT_EQ(with([](Decisionsold& d) { d.Working_hours_for_marketing = std::numeric_limits<float>::denorm_min(); }),
            Status{});
  EXPECT_EQ(with([](Decisionsold& d) { d.Working_hours_for_marketing = 0; }),
            error("Working hours for marketing must be above 0"));
  // A NaN (possible only from inside the program) is outside every range.
  EXPECT_EQ(with([](Decisionsold& d) { d.Marketing = std::numeric_limits<float>::quiet_NaN(); }),
            error("Marketing must be 0 or more"));
  // The first field out of range, in the record's order, is the one named.
  EXPECT_EQ(with([](Decisionsold& d) { d.Dividends = -1, d.Marketing = -1; }), error("Marketing must be 0 or more"));
}

}  // namespace
}  // namespace kavro
