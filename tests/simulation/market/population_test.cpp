// Tests of the packed population: records in and out, and copies as snapshots.
#include "simulation/market/population.h"

#include <gtest/gtest.h>

#include <vector>

#include "simulation/game/generation.h"
#include "tests/simulation/market/market_fixtures.h"

namespace kavro {
namespace {

using namespace testing_market;

TEST(PopulationTest, CustomerRecordsComeBackAsTheyWentIn) {
  Customer first = plain_customer(3, 1.25f, 2);
  first.Quality_preference = 2.5f;
  first.Brand_loyalty_factor = 0.5f;
  first.Loyalties = List<float>{0.25f, 4};
  first.Owned_products = List<Owned_product>{{1, 4}, {0, 2}};
  Customer second = plain_customer(1, 0, 2);
  // More units than the base need (only a record can hold that) are kept too.
  second.Owned_products = List<Owned_product>{{0, 1}, {1, 7}, {1, 9}};
  const std::vector<Customer> customers{first, second};
  const Population population(customers);
  ASSERT_EQ(population.size(), 2);
  EXPECT_EQ(population.company_count(), 2);
  EXPECT_EQ(population.customer(0), first);
  EXPECT_EQ(population.customer(1), second);
  EXPECT_EQ(population.owned_count(1), 3);
  EXPECT_EQ(population.total_missing_products(), (3 - 2) + (1 - 3));
}

TEST(PopulationTest, ACopyIsASnapshotThatRestoresExactly) {
  Sim_config config;
  config.Population_size = 5'000;
  config.Min_base_need = 1;
  config.Max_base_need = 4;
  config.Quality_spread = config.Price_spread = config.Purchasing_threshold_spread = 1;
  Population population = std::move(*generate_population(config, 2));
  const List<Company> companies{company(100, 2'000, 2, 3), company(90, 2'000, 2, 2)};
  ASSERT_TRUE(population.simulate_economy(companies, index_factors(1)).status);

  const Population snapshot = population;
  EXPECT_EQ(snapshot.owned_bytes(), population.owned_bytes());
  const Customer before = population.customer(17);
  const double missing_before = population.total_missing_products();
  ASSERT_TRUE(population.simulate_economy(companies, index_factors(1)).status);
  ASSERT_NE(population, snapshot);           // the month changed what customers own...
  EXPECT_EQ(snapshot.customer(17), before);  // ...but not the snapshot
  EXPECT_EQ(snapshot.total_missing_products(), missing_before);

  population = snapshot;
  EXPECT_EQ(population, snapshot);
  EXPECT_EQ(population.customer(17), before);
  for (std::int64_t i = 0; i < population.size(); i += 97) EXPECT_EQ(population.customer(i), snapshot.customer(i));
}

TEST(PopulationTest, AnEmptyPopulation) {
  const Population empty;
  EXPECT_EQ(empty.size(), 0);
  EXPECT_EQ(empty.total_missing_products(), 0);
  EXPECT_EQ(empty, Population(std::vector<Customer>{}));

  // What a population is moved out of (the undo swaps games) is left empty, not half there.
  Population moved = population_of(3, plain_customer(1, 0));
  const Population taken = std::move(moved);
  EXPECT_EQ(taken.size(), 3);
  EXPECT_EQ(moved.size(), 0);  // NOLINT(bugprone-use-after-move): the state after a move is the point
}

}  // namespace
}  // namespace kavro
