// Tests of the shared helpers: round and split_load.
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/base/helper.h"

namespace kavro {
namespace {

TEST(Round, HalvesAwayFromZeroInDoublePrecision) {
  struct Case {
    double value;
    std::int64_t places;
    double expected;
  };
  const Case cases[] = {
      {1.005, 2, 1.0},  // 1.005 * 100 is 100.49999999999999
      {0.25, 1, 0.3},       {-2.5, 0, -3.0},          {2.5, 0, 3.0},  {-5000.0 / 12, 2, -416.67},
      {1234.5, -1, 1230.0}, {1000 * 0.147, 2, 147.0}, {2.04, 1, 2.0}, {1.96, 1, 2.0},
      {1.35f, 1, 1.4},      {1.34f, 1, 1.3},
  };
  for (const Case& c : cases) EXPECT_EQ(kavro::round(c.value, c.places), c.expected) << c.value << " to " << c.places;
}

TEST(Round, EdgeValuesComeBackUnchangedOrAsNegativeZero) {
  EXPECT_TRUE(std::signbit(kavro::round(-0.3, 0)));
  EXPECT_EQ(kavro::round(-0.3, 0), 0.0);
  EXPECT_EQ(kavro::round(9007199254740993.0, 0), 9007199254740993.0);
  EXPECT_TRUE(std::isnan(kavro::round(NAN, 2)));
  EXPECT_EQ(kavro::round(INFINITY, 2), INFINITY);
}

TEST(SplitLoad, DividesIndicesIntoContiguousIntervals) {
  EXPECT_EQ(split_load(10, 4), (std::vector<Interval>{{0, 3}, {3, 6}, {6, 8}, {8, 10}}));
  EXPECT_EQ(split_load(3, 8), (std::vector<Interval>{{0, 1}, {1, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}));
  EXPECT_EQ(split_load(0, 2), (std::vector<Interval>{{0, 0}, {0, 0}}));
  EXPECT_EQ(split_load(7, 1), (std::vector<Interval>{{0, 7}}));
}

}  // namespace
}  // namespace kavro

// A split into no parts is a mistake of the calling code, not of any input: builds with the debug
// checks stop loudly instead of dividing by zero.
TEST(HelperDeathTest, SplittingIntoNoPartsStopsWhereDebugChecksAreOn) {
#if !defined(NDEBUG) || defined(KAVRO_DEBUG_CHECKS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(kavro::split_load(10, 0), "check failed: parts >= 1");
#else
  GTEST_SKIP() << "the debug checks are off in this build";
#endif
}
