// Tests that a game follows from its seed alone: the same seed, settings and decisions give the
// same population and the same months on any number of workers and on any thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "simulation/game/generation.h"
#include "simulation/rivals/rival_month.h"
#include "simulation/rivals/roster.h"
#include "tests/support/decision_sets.h"
#include "tests/support/shipped_settings.h"

namespace kavro {
namespace {

// The player's decisions, which differ by month: promotion that moves where the companies run
// out of stock, hires and layoffs that draw employees and turnover.
Decisionsold decisions_of(std::int64_t month) {
  Decisionsold decisions = quiet_decisions();
  decisions.Marketing = 5000.0f + 1000.0f * static_cast<float>(month % 3);
  decisions.Base_pay_for_production = 30000;
  decisions.Base_pay_for_marketing = 30000;
  decisions.Quality_development_investment = 20000.0f;
  if (month % 4 == 1) decisions.New_hires_in_production = 2;
  if (month % 5 == 3) decisions.New_hires_in_production = -1;
  return decisions;
}

// `months` months of a game of `seed` with the market on `workers` workers: the player's company
// and two rivals that decide for themselves; each month runs on a fresh thread when `fresh_threads`.
Game_state play(std::int64_t seed, unsigned workers, std::int64_t months, bool fresh_threads = false,
                std::int64_t customers = 20'000) {
  // Needs of 10 to 39 units: every company sells out part-way through the customers, where the
  // order of the customers matters most.
  Sim_config config = shipped_config_with_population(customers);
  config.Min_base_need = 10;
  config.Max_base_need = 40;
  Game_state game = make_game({"same", 2, "hard", 0, seed}, config).value();
  game.workers = workers;
  for (std::size_t k = 0; k < game.Companies.size(); ++k)
    game.Companies[k].Offer.Price = 80.0f + 15.0f * static_cast<float>(k);
  for (std::int64_t month = 0; month < months; ++month) {
    game.Current_decisions[0] = decisions_of(month);
    game.Decisions_submitted[0] = true;
    submit_rival_decisions(game, Rival_choice::own);
    const auto run = [&] { EXPECT_TRUE(game.Simulate_step()) << "month " << month; };
    if (fresh_threads) {
      std::thread(run).join();
    } else {
      run();
    }
  }
  return game;
}

// More workers than processors, than chunks of customers and than a month gives work for.
constexpr unsigned worker_counts[] = {1, 2, 3, 7, 9, 16, 33, 64};

// Populations just below and above a chunk of 1,024 customers, one chunk short of and past the
// eight chunks a worker gets at least, and many chunks.
constexpr std::int64_t populations[] = {1'023, 1'025, 8 * 1'024 - 1, 8 * 1'024 + 1, 100'003};

TEST(DeterminismTest, TheSameSeedGivesTheSamePopulationOnAnyNumberOfWorkers) {
  for (const std::int64_t customers : populations) {
    const Sim_config config = shipped_config_with_population(customers);
    Population one = *generate_population(config, 3, 1, 42);
    one.give_starting_units(0.5, 3, 4, 42, 1);
    for (const unsigned workers : worker_counts) {
      Population other = *generate_population(config, 3, workers, 42);
      other.give_starting_units(0.5, 3, 4, 42, workers);
      EXPECT_TRUE(other == one) << customers << " customers on " << workers << " workers";
    }
  }
  const Sim_config config = shipped_config_with_population(10'001);
  EXPECT_FALSE(*generate_population(config, 2, 1, 43) == *generate_population(config, 2, 1, 42));
}

TEST(DeterminismTest, TheSameSeedGivesTheSameMonthsBitForBitOnAnyNumberOfWorkers) {
  for (const std::int64_t customers : populations) {
    const Game_state one = play(11, 1, 3, false, customers);
    for (const unsigned workers : worker_counts) {
      const Game_state other = play(11, workers, 3, false, customers);
      const auto where = [&] {
        return std::to_string(customers) + " customers on " + std::to_string(workers) + " workers";
      };
      EXPECT_EQ(other.Companies, one.Companies) << where();
      EXPECT_EQ(other.Market_sales_statistics, one.Market_sales_statistics) << where();
      EXPECT_TRUE(other.Population == one.Population) << where();
    }
  }
}

TEST(DeterminismTest, TheSameSeedGivesTheSameYearOnOneTwoAndEightWorkers) {
  const Game_state one = play(7, 1, 12);
  std::int64_t sold_out = 0;  // company months in which the stock ran out
  for (const Company& company : one.Companies) {
    for (const Report& report : company.Reports) {
      const Sales_statistics& sales = report.Sales_report.Company_sales_statistics;
      sold_out += sales.Products_sold > 0 && sales.Products_sold < sales.Product_demand ? 1 : 0;
    }
  }
  ASSERT_GT(sold_out, 12);
  for (const unsigned workers : {2u, 8u}) {
    const Game_state other = play(7, workers, 12, workers == 2);
    EXPECT_EQ(other.Companies, one.Companies) << workers << " workers";
    EXPECT_EQ(other.Market_sales_statistics, one.Market_sales_statistics) << workers << " workers";
    EXPECT_TRUE(other.Population == one.Population) << workers << " workers";
    EXPECT_EQ(other.Rivals, one.Rivals) << workers << " workers";
  }
  // Another seed is another game.
  EXPECT_NE(play(8, 2, 1).Companies, play(7, 2, 1).Companies);
}

}  // namespace
}  // namespace kavro
