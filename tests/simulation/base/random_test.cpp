// Tests of the process-wide random source: distributions, fixed seeds, independent streams.
#include "simulation/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace kavro {
namespace {

// The lower tail goes through erfc because one plus erf would cancel there: at -4 the result is
// about 0.00003, which a subtraction of nearly equal numbers would blur.
double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST(RandomTest, StandardNormalFollowsTheNormalDistribution) {
  // The seed is fixed so that the statistical bounds below meet the same draws on each run.
  random::set_seed(11);
  constexpr int draws = 4'000'000;
  // The empirical distribution function at points that cover the layers, the wedges and the
  // tail of the ziggurat.
  const std::array<double, 9> points{-4.0, -3.7, -2.0, -0.5, 0.0, 0.3, 1.0, 3.0, 3.8};
  std::array<int, points.size()> below{};
  double sum = 0;
  double squares = 0;
  for (int i = 0; i < draws; ++i) {
    const double x = random::standard_normal();
    sum += x;
    squares += x * x;
    for (std::size_t p = 0; p < points.size(); ++p) below[p] += x < points[p] ? 1 : 0;
  }
  // The mean of 4,000,000 draws has a standard error of 0.0005, so the bound is six of them. For
  // the mean square it is about 0.0007.
  EXPECT_NEAR(sum / draws, 0.0, 0.003);
  EXPECT_NEAR(squares / draws, 1.0, 0.004);
  for (std::size_t p = 0; p < points.size(); ++p) {
    const double expected = normal_cdf(points[p]);
    // Standard deviation of a proportion: at point 0 it is 0.00025, which gives a tolerance of
    // about 0.00125.
    const double sigma = std::sqrt(expected * (1 - expected) / draws);
    EXPECT_NEAR(static_cast<double>(below[p]) / draws, expected, 5 * sigma + 1e-7) << "at " << points[p];
  }
}

TEST(RandomTest, UniformBelowIsUnbiasedAndInRange) {
  random::set_seed(12);
  std::array<int, 3> counts{};
  constexpr int draws = 300'000;
  for (int i = 0; i < draws; ++i) ++counts[random::uniform_below(3)];
  // A count has a standard deviation of about 258, so 1,500 is nearly six of them.
  for (int count : counts) EXPECT_NEAR(count, draws / 3.0, 1'500);

  // A bound just above half the range is where a plain modulo would be most biased.
  const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
  int upper_half = 0;
  for (int i = 0; i < 100'000; ++i) {
    const std::uint64_t value = random::uniform_below(bound);
    ASSERT_LT(value, bound);
    upper_half += value >= bound / 2 ? 1 : 0;
  }
  EXPECT_NEAR(upper_half, 50'000, 1'000);
  EXPECT_EQ(random::uniform_below(1), 0u);
  // No value lies below 0, so this pins the answer for an empty range.
  EXPECT_EQ(random::uniform_below(0), 0u);
}

TEST(RandomTest, AFixedSeedRepeatsAndOtherSeedsDiffer) {
  const auto draw_ten = [](std::uint64_t seed) {
    random::set_seed(seed);
    std::vector<double> values;
    for (int i = 0; i < 10; ++i) values.push_back(random::standard_normal());
    return values;
  };
  EXPECT_EQ(draw_ten(5), draw_ten(5));
  EXPECT_NE(draw_ten(5), draw_ten(6));
}

TEST(RandomTest, ThreadsDrawConcurrentlyFromStreamsOfTheirOwn) {
  random::set_seed(13);
  constexpr int threads = 4;
  std::vector<std::vector<std::uint64_t>> drawn(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    // Each thread appends only to its own vector, allocated before the threads start, so no lock
    // is needed; t is copied because the loop changes it.
    pool.emplace_back([&drawn, t] {
      for (int i = 0; i < 10'000; ++i) drawn[t].push_back(random::uniform_below(std::uint64_t{1} << 62));
    });
  }
  for (auto& thread : pool) thread.join();
  std::set<std::uint64_t> distinct;
  for (const auto& values : drawn) distinct.insert(values.begin(), values.end());
  // Among 40,000 draws from 2^62 values a chance repeat is practically impossible.
  EXPECT_EQ(distinct.size(), std::size_t{threads * 10'000});  // no two threads share a stream
}

}  // namespace
}  // namespace kavro
