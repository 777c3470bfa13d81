// Tests of the market's counts of why customers bought or passed over each offer, and of the
// demand at other prices read from the customers without changing them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulation/game/generation.h"
#include "simulation/market/population.h"
#include "tests/simulation/market/market_fixtures.h"
#include "tests/support/shipped_settings.h"

namespace kavro {
namespace {

using namespace testing_market;

std::int64_t total(const Customer_counts& c) {
  return c.Sold_out + c.Above_price + c.Below_threshold + c.Rated_first + c.Preferred_other;
}

TEST(CustomerCountsTest, EveryCustomerIsCountedOncePerOfferByItsFirstReason) {
  // Two picky customers first (they buy nothing), then ten who all like the cheap offer best: the
  // first five empty its stock of 5, the other five buy the dear one. The third offer has no stock;
  // the fourth is priced far beyond what anybody would pay.
  std::vector<Customer> customers(2, plain_customer(1, 1000, 4));
  customers.insert(customers.end(), 10, plain_customer(1, 1, 4));
  Population population(customers);
  List<Company> companies{company(50, 5, 2), company(100, 1000), company(60, 0), company(100000, 1000)};
  Rules rules;
  rules.Price_tolerance = 0.5f;
  const Economy_result result = population.simulate_economy(companies, index_factors(1), 1, 7, rules);
  ASSERT_TRUE(result.status);
  const Customer_counts& cheap = result.customer_counts[0];
  const Customer_counts& dear = result.customer_counts[1];
  EXPECT_EQ(cheap, (Customer_counts{.Rated_first = 5, .Bought = 5, .Sold_out = 5, .Below_threshold = 2}));
  EXPECT_EQ(dear, (Customer_counts{.Rated_first = 5, .Bought = 5, .Below_threshold = 2, .Preferred_other = 5}));
  EXPECT_EQ(result.customer_counts[2], (Customer_counts{.Sold_out = 12}));
  EXPECT_EQ(result.customer_counts[3], (Customer_counts{.Above_price = 12}));
  EXPECT_EQ(result.customers_unserved, 2);
  EXPECT_EQ(result.units_unserved, 2);
}

TEST(CustomerCountsTest, AGameCountsEveryCustomerAndTheCountsMatchTheSalesOnAnyWorkers) {
  Game_state game = New_game(4, "counts", shipped_config_with_population(30'000), 11).value();
  for (std::size_t k = 0; k < game.Companies.size(); ++k) {
    game.Companies[k].Offer.Price = 80.0f + 10.0f * static_cast<float>(k);
    game.Companies[k].Items_in_storage = 2'000 + 1'000 * static_cast<std::int64_t>(k);
  }
  Game_state other = game;
  const Economy_result one = game.Population.simulate_economy(game.Companies, game.External_factors, 1, 3);
  const Economy_result four = other.Population.simulate_economy(other.Companies, other.External_factors, 4, 3);
  ASSERT_TRUE(one.status);
  EXPECT_EQ(one.customer_counts, four.customer_counts);
  std::int64_t choosing = one.customers_unserved;
  for (std::size_t k = 0; k < game.Companies.size(); ++k) {
    const Customer_counts& c = one.customer_counts[k];
    EXPECT_EQ(total(c), 30'000) << "company " << k;
    EXPECT_LE(c.Bought, c.Rated_first);
    // A customer who takes units takes at least one: the buyers are at most the units sold.
    EXPECT_LE(c.Bought, one.statistics[k].Products_sold);
    EXPECT_GT(c.Bought, 0);
    choosing += c.Rated_first;
  }
  EXPECT_EQ(choosing, 30'000);  // each customer chose one offer or none
}

TEST(DemandCurveTest, DemandFallsWithThePriceAndReadingItChangesNothing) {
  Game_state game = New_game(3, "curve", shipped_config_with_population(20'000), 5).value();
  const Population before = game.Population;
  const std::vector<double> prices{50, 80, 100, 120, 200};
  const std::vector<std::int64_t> plenty(game.Companies.size(), 1'000'000);
  const List<Demand_point> curve =
      game.Population.demand_at_prices(game.Companies, 0, prices, plenty, game.External_factors, game.Rules, 4'000, 9);
  ASSERT_EQ(curve.size(), prices.size());
  for (std::size_t p = 0; p < curve.size(); ++p) {
    EXPECT_EQ(curve[p].Price, prices[p]);
    if (p > 0) {
      EXPECT_LE(curve[p].Units, curve[p - 1].Units) << "at " << prices[p];
    }
  }
  EXPECT_GT(curve.front().Units, curve.back().Units);
  EXPECT_TRUE(game.Population == before);
}

TEST(DemandCurveTest, ReadFromEveryCustomerItIsTheNeedOfThoseWhoWouldChooseTheOffer) {
  // Six customers missing 2 units each; the other offer costs 100. At 50 everybody chooses the
  // offer, at 150 nobody does.
  Population population(std::vector<Customer>(6, plain_customer(2, 1, 2)));
  List<Company> companies{company(100, 0), company(100, 0)};
  const std::vector<double> prices{50, 150};
  const std::vector<std::int64_t> stock{0, 1'000};  // the offer priced has all it is asked for
  const List<Demand_point> curve =
      population.demand_at_prices(companies, 0, prices, stock, index_factors(1), Rules{}, 100, 1);
  EXPECT_EQ(curve[0].Units, 12);
  EXPECT_EQ(curve[0].Customers, 6);
  EXPECT_EQ(curve[1].Units, 0);
}

}  // namespace
}  // namespace kavro
