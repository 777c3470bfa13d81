// Tests of the market at another size: a smaller population wants as many units as the configured
// one, a larger one keeps each customer's needs.
#include <gtest/gtest.h>

#include "simulation/game/market_size.h"

namespace kavro {
namespace {

Sim_config configured() {
  Sim_config config;
  config.Population_size = 1'000'000;
  config.Min_base_need = 1;
  config.Max_base_need = 4;
  return config;
}

TEST(Market_size, FewerCustomersEachWantAsManyTimesTheirUnits) {
  const Sim_config tenth = with_customers(configured(), 100'000);
  EXPECT_EQ(tenth.Population_size, 100'000);
  // Needs drawn from 1 to 3 become 10 to 30: ten customers' worth each.
  EXPECT_EQ(tenth.Min_base_need, 10);
  EXPECT_EQ(tenth.Max_base_need, 31);
  // A size that does not divide the configured one rounds the weight down.
  EXPECT_EQ(with_customers(configured(), 300'000).Min_base_need, 3);
}

TEST(Market_size, MoreOrAsManyCustomersKeepTheirNeeds) {
  for (const std::int64_t customers : {1'000'000, 10'000'000}) {
    const Sim_config sized = with_customers(configured(), customers);
    EXPECT_EQ(sized.Population_size, customers);
    EXPECT_EQ(sized.Min_base_need, 1);
    EXPECT_EQ(sized.Max_base_need, 4);
  }
}

}  // namespace
}  // namespace kavro
