// The Market window's research: the demand curve against the month that follows it (at the
// player's own price it reads what the month then sells, the customers of rivals that sell out
// included), and every offer's standing on one scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "service/play/market_research.h"
#include "service/setup/rules_settings.h"
#include "simulation/game/generation.h"
#include "tests/support/decision_sets.h"
#include "tests/support/quiet_trace.h"
#include "tests/support/shipped_settings.h"

namespace kavro {
namespace {

TEST(DemandCurveTest, AtThePlayersPriceItReadsWhatTheMonthSellsWhenRivalsSellOut) {
  // Three rivals work short hours, so they make less than their customers want and sell out part
  // way through each month; the player has stock to spare.
  Game_state game = New_game(4, "curve", shipped_config_with_population(200'000), 21, shipped_standard_rules()).value();
  game.Current_decisions = List<Decisionsold>(std::vector<Decisionsold>(4, sound_decisions()));
  for (std::size_t k = 1; k < 4; ++k) game.Current_decisions[k].Working_hours_for_production = 1.5f;
  {
    Quiet_trace quiet;
    for (int month = 0; month < 4; ++month) ASSERT_TRUE(game.Simulate_step());
  }
  game.Companies[0].Items_in_storage += 100'000;
  for (std::size_t k = 1; k < 4; ++k) game.Companies[k].Items_in_storage = 0;  // their first stock is sold

  const Market_research research = market_research(game, 0);
  ASSERT_EQ(research.Demand_curve.size(), 11u);
  const Demand_point& at_price = research.Demand_curve[5];
  ASSERT_DOUBLE_EQ(at_price.Price, game.Companies[0].Offer.Price);
  // What the curve read when it counted every rival as in stock.
  const std::vector<std::int64_t> all_in_stock(4, 100'000'000);
  const std::vector<double> price{at_price.Price};
  const double in_stock_units = game.Population
                                    .demand_at_prices(game.Companies, 0, price, all_in_stock, game.External_factors,
                                                      game.Rules, demand_curve_customers, 1)
                                    .front()
                                    .Units;
  {
    Quiet_trace quiet;
    ASSERT_TRUE(game.Simulate_step());
  }
  for (std::size_t k = 1; k < 4; ++k) ASSERT_GT(game.market_counts.Companies[k].Sold_out, 0) << "rival " << k;
  const auto sold =
      static_cast<double>(game.Companies[0].Reports.back().Sales_report.Company_sales_statistics.Products_sold);
  // A sampled estimate, and the rivals' output moves a little from month to month.
  EXPECT_NEAR(at_price.Units, sold, 0.1 * sold);
  EXPECT_LT(in_stock_units, 0.8 * sold) << "the fixture shows no spill-over from rivals that sell out";
}

// Two offers, the first dearer and better on every merit: each standing is its merit over the
// average offer's, whatever the merit's own unit, and the price's is the other way round.
TEST(MarketResearchTest, EveryStandingIsAMeritOverTheAverageOffers) {
  Game_state game = New_game(2, "standing", shipped_config_with_population(5'000), 3).value();
  game.Current_decisions = List<Decisionsold>(std::vector<Decisionsold>(2, sound_decisions()));
  game.Companies[0].Offer.Price = 150;
  game.Companies[1].Offer.Price = 50;
  {
    Quiet_trace quiet;
    ASSERT_TRUE(game.Simulate_step());
  }
  const auto set_product = [&](std::size_t k, float quality, float ecology, std::int64_t months, float coolness) {
    Product& p = game.Companies[k].Offer.Product;
    p.Quality_factor = quality;
    p.Ecology_factor = ecology;
    p.Durabilty = months;
    p.Coolness_factor = coolness;
    game.Companies[k].Offer.Marketing_strength = 0;
  };
  set_product(0, 3, 0.6f, 36, 2);
  set_product(1, 1, 0.2f, 12, 0);
  const Market_research research = market_research(game, 0);
  ASSERT_TRUE(research.Counted);
  struct Case {
    const char* merit;
    float Market_weights::* field;
    float first, second;
  };
  // Value for money: 3 / 150 = 0.02 and 1 / 50 = 0.02, alike.
  for (const Case& c :
       {Case{"price", &Market_weights::Price, 100.0f / 150, 100.0f / 50},
        Case{"quality", &Market_weights::Quality, 1.5f, 0.5f}, Case{"ecology", &Market_weights::Ecology, 1.5f, 0.5f},
        Case{"durability", &Market_weights::Durability, 1.5f, 0.5f},
        Case{"promotion", &Market_weights::Promotion, 2.0f, 0.0f},
        Case{"value for money", &Market_weights::Value_for_money, 1.0f, 1.0f}}) {
    EXPECT_NEAR(research.Offers[0].Standing.*c.field, c.first, 1e-5) << c.merit;
    EXPECT_NEAR(research.Offers[1].Standing.*c.field, c.second, 1e-5) << c.merit;
  }
}

}  // namespace
}  // namespace kavro
