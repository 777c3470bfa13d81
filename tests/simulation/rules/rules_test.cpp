// Tests of the game's rules: the rules file, neutral rules against the plain month, the Standard
// rules' levers, bankruptcy, and extreme decisions over 120 months.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/base/random.h"
#include "simulation/checks/decision_ranges.h"
#include "simulation/company/finances.h"
#include "simulation/game/generation.h"
#include "simulation/game/league.h"
#include "simulation/json/json.h"
#include "simulation/market/economy.h"
#include "simulation/rules/rules_file.h"
#include "tests/support/decision_sets.h"

namespace kavro {
namespace {

// The path is taken from the root of the source tree, so the tests do not depend on the directory
// they run in. Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives
// an empty string, which then fails in the caller's parsing.
std::string source_file(const std::string& path) {
  std::ifstream file(std::string(KAVRO_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

Sim_config small_config(std::int64_t population_size) {
  Sim_config config;
  // A failed read is recorded with EXPECT because ASSERT returns without a value and cannot be
  // used in a function that returns one. Everything but the population size comes from the shipped
  // config.
  EXPECT_TRUE(json::read_text(source_file("simulation/config/sim_config.json"), config));
  config.Population_size = population_size;
  return config;
}

Rules standard_rules() {
  auto rules = read_rules(source_file("simulation/defaults/rules.json"));
  EXPECT_TRUE(rules) << rules.error();
  // After a failed read the neutral rules stand in, so the calling test can run on with the
  // failure already recorded.
  return rules.value_or(Rules{});
}

// Gives every company the same decisions and plays one month. Tests whose companies must decide
// differently fill in the decisions themselves and call the step directly. The output is captured
// to keep the test log readable.
[[nodiscard]] Status run_month(Game_state& game, const Decisionsold& decisions) {
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    game.Current_decisions[i] = decisions;
    game.Decisions_submitted[i] = true;
  }
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The status is held until both captures are closed. Returning straight from the step would
  // leave them open, and the next month could not start a capture of its own.
  Status status = game.Simulate_step();
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  return status;
}

TEST(RulesFile, TheShippedStandardRulesAreValidAndNotNeutral) {
  const Rules standard = standard_rules();
  EXPECT_NE(standard, Rules{});
  EXPECT_GT(standard.Credit_limit, 0);
  EXPECT_GT(standard.Product_lifetime, 1);
}

TEST(RulesFile, RefusesWhatIsNotARuleOrOutOfRange) {
  // A misspelt rule is refused by name rather than ignored. A value of the wrong kind covers text,
  // a fraction where a whole number is needed, and 1e308, which no float can hold. Byte positions
  // count from 0: NaN begins at byte 18, and the lone brace fails at byte 1, where its text ends.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1]", "rules file must hold a JSON object"},
      {"{\"Promotion_apeal\": 1}", "unknown rule Promotion_apeal"},
      {"{\"Promotion_memory\": 1}", "Promotion_memory must be 0.99 or less"},
      {"{\"Credit_limit\": -5}", "Credit_limit must be 0 or more"},
      {"{\"Product_lifetime\": \"six\"}", "Product_lifetime has a value of the wrong kind"},
      {"{\"Product_lifetime\": 120.5}", "Product_lifetime has a value of the wrong kind"},
      {"{\"Skill_ceiling\": 1e308}", "Skill_ceiling has a value of the wrong kind"},
      {"{\"Material_price\": null}", "Material_price is null"},
      {"{\"Skill_ceiling\": NaN}", "not valid JSON at byte 18"},
      {"{", "not valid JSON at byte 1"},
  };
  for (const auto& c : cases) {
    const auto rules = read_rules(c.text);
    ASSERT_FALSE(rules) << c.text;
    EXPECT_EQ(rules.error(), c.error);
  }
  const auto partial = read_rules("{\"Interest_rate\": 0.02}");
  ASSERT_TRUE(partial);
  // The expected rules start out neutral and change in one field, so the comparison covers every
  // key the file left out.
  Rules expected;
  expected.Interest_rate = 0.02f;
  EXPECT_EQ(*partial, expected) << "keys left out keep their neutral values";
}

TEST(NeutralRules, ANewGameAndItsMonthsAreTheSameWithOrWithoutThem) {
  random::set_seed(11);
  Game_state plain = New_game(2, "plain", small_config(3000)).value();
  // Both games draw from one shared random generator, so it is set back to the same seed before
  // each is created and again before each of their months. Without that the second game would go
  // on from wherever the first one stopped.
  random::set_seed(11);
  Game_state neutral = New_game(2, "neutral", small_config(3000), Rules{}).value();
  for (int month = 0; month < 3; ++month) {
    random::set_seed(100 + static_cast<std::uint64_t>(month));
    ASSERT_TRUE(run_month(plain, sound_decisions()));
    random::set_seed(100 + static_cast<std::uint64_t>(month));
    ASSERT_TRUE(run_month(neutral, sound_decisions()));
  }
  // Only the companies and the population are compared; the games themselves differ in name.
  EXPECT_EQ(plain.Companies, neutral.Companies);
  EXPECT_EQ(plain.Population, neutral.Population);
}

TEST(PromotionAppeal, RisesWithEveryFrancButEachLessThanTheOneBefore) {
  const Rules standard = standard_rules();
  EXPECT_EQ(promotion_appeal(5e6f, Rules{}), 0.0f);
  float previous = promotion_appeal(0.0f, standard);
  // The first gain has no predecessor, and infinity lets it pass whatever its size.
  float previous_gain = INFINITY;
  // Each step adds a million francs, up to ten million. Floats hold all these sums exactly, so the
  // loop makes its ten steps without drifting past the end.
  for (float strength = 1e6f; strength <= 1e7f; strength += 1e6f) {
    const float appeal = promotion_appeal(strength, standard);
    EXPECT_GT(appeal, previous);
    EXPECT_LT(appeal - previous, previous_gain);
    previous_gain = appeal - previous;
    previous = appeal;
  }
}

TEST(QualityDevelopment, CountsInStepsOfItsCostUnderTheRules) {
  Decisionsold developing = sound_decisions();
  developing.Quality_development_investment = 2000000;
  Rules dearer;
  dearer.Quality_development_cost = 10000000;
  const struct {
    Rules rules;
    // An investment of 2'000'000 gains 2 under the neutral rules. With a step cost of 10'000'000
    // it is a fifth of a step and gains 0.2, so a part of a step counts too.
    float gained;
  } cases[] = {{Rules{}, 2.0f}, {dearer, 0.2f}};
  for (const auto& c : cases) {
    random::set_seed(5);
    Game_state game = New_game(1, "development", small_config(200), c.rules).value();
    // The factor is read before the month because the test is about what the month adds, not about
    // where the product starts.
    const float before = game.Companies[0].Offer.Product.Quality_development_factor;
    ASSERT_TRUE(run_month(game, developing));
    EXPECT_FLOAT_EQ(game.Companies[0].Offer.Product.Quality_development_factor - before, c.gained);
  }
}

TEST(Bankruptcy, PastTheCreditLimitACompanyLeavesTheMarketAndThePlayersEndsTheGame) {
  Rules rules;
  rules.Credit_limit = 100000;
  random::set_seed(3);
  Game_state game = New_game(2, "bankrupt", small_config(2000), rules).value();
  game.Rivals.push_back(Rival{1, "all_rounder", "normal", 0});
  Decisionsold careless = sound_decisions();
  careless.Marketing = 5e6f;  // far more than the cash and the credit limit
  // The two companies must decide differently here, so the decisions are set by hand instead of
  // through the month helper, which gives all companies the same ones.
  game.Current_decisions[0] = careless;
  game.Current_decisions[1] = sound_decisions();
  game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(game.Simulate_step());
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.Companies[0].Bankrupt);
  EXPECT_FALSE(game.Companies[1].Bankrupt);
  // The missing cash turns into bridge loans, and it is this debt that carries the company past
  // the limit.
  EXPECT_GT(bridge_loans_owed(game.Companies[0]), rules.Credit_limit);

  const Game_result result = game_result(game);
  EXPECT_TRUE(result.Ended);
  EXPECT_EQ(result.Reason, "bankruptcy");
  EXPECT_EQ(result.Ranking.back().Company, 0) << "a bankrupt company ranks last";
  EXPECT_EQ(check_game_goes_on(game).error(), "the game has ended: your company is bankrupt");

  // The next month the bankrupt company sells nothing; its reports and history go on month by month.
  const std::int64_t population = game.Population.size();
  // The helper hands decisions to the bankrupt company as well, and the step must still succeed.
  // One report and one history entry per month keep its records in line with those of the others.
  ASSERT_TRUE(run_month(game, sound_decisions()));
  EXPECT_EQ(game.Companies[0].Reports.size(), 2u);
  EXPECT_EQ(game.Companies[0].Decision_history.size(), 2u);
  EXPECT_EQ(game.Companies[0].Reports.back().Sales_report.Company_sales_statistics.Products_sold, 0);
  EXPECT_EQ(game.Population.size(), population) << "its customers stay";
  EXPECT_GT(game.Companies[1].Reports.back().Sales_report.Company_sales_statistics.Products_sold, 0);
}

TEST(StartingOwnership, CustomersStartWithTheirNeedWornEvenlyOverAUnitsLife) {
  Rules rules;
  rules.Product_lifetime = 4;
  rules.Starting_ownership = 1;
  Game_state game = New_game(3, "settled", small_config(2000), 11, rules).value();
  // The slots are indexed by months left, 1 to 4, so slot 0 stays unused.
  std::array<std::int64_t, 5> by_months_left{};
  std::array<std::int64_t, 3> by_company{};
  for (std::int64_t i = 0; i < game.Population.size(); ++i) {
    ASSERT_EQ(game.Population.owned_count(i), game.Population.customer_need(i));
    for (const Packed_unit& unit : game.Population.owned_units(i)) {
      // The range is asserted before the value is used as an index, so a wrong durability ends the
      // test instead of counting outside the array.
      ASSERT_GE(unit.remaining_durability, 1);
      ASSERT_LE(unit.remaining_durability, 4);
      ++by_months_left[static_cast<std::size_t>(unit.remaining_durability)];
      ++by_company[static_cast<std::size_t>(unit.company)];
    }
  }
  // Spread evenly: every life from 1 to 4 months and every company has about its share.
  const double units =
      static_cast<double>(by_months_left[1] + by_months_left[2] + by_months_left[3] + by_months_left[4]);
  for (std::size_t left = 1; left <= 4; ++left)
    EXPECT_NEAR(static_cast<double>(by_months_left[left]) / units, 0.25, 0.03) << left;
  for (const std::int64_t count : by_company) EXPECT_NEAR(static_cast<double>(count) / units, 1.0 / 3, 0.03);

  // The first month wants only the units that wear out, about a quarter of all needs.
  const double needs = units;
  ASSERT_TRUE(run_month(game, sound_decisions()));
  std::int64_t demand = 0;
  for (const Company& company : game.Companies) {
    // Units sold stand in for demand, added up over all companies because a customer may replace a
    // worn unit with any brand.
    demand += company.Reports.back().Sales_report.Company_sales_statistics.Products_sold;
  }
  // About a quarter of the units have one month left. The bound of 0.3 leaves room for the uneven
  // spread: of 1'000 units, some 250 wear out and up to 300 sales pass.
  EXPECT_LE(static_cast<double>(demand), 0.3 * needs);

  rules.Starting_ownership = 0;
  const Game_state empty = New_game(3, "empty", small_config(2000), 11, rules).value();
  for (std::int64_t i = 0; i < empty.Population.size(); ++i) ASSERT_EQ(empty.Population.owned_count(i), 0);
}

TEST(Bankruptcy, BankLoansCountTowardsTheCreditLimit) {
  Rules rules;
  rules.Credit_limit = 1000000;
  random::set_seed(3);
  Game_state game = New_game(1, "borrower", small_config(200), rules).value();
  Decisionsold borrowing = sound_decisions();
  // One loan of 600'000 stays under the limit of 1'000'000. A second brings the borrowing to
  // 1'200'000 and past it.
  borrowing.Increase_of_loans = 600000;  // the cash stays positive: only the debt grows
  ASSERT_TRUE(run_month(game, borrowing));
  EXPECT_FALSE(game.Companies[0].Bankrupt) << "600'000 owed is within the limit";
  // With no bridge loan owed, the debt of the first month is the bank's alone.
  EXPECT_EQ(bridge_loans_owed(game.Companies[0]), 0);
  ASSERT_TRUE(run_month(game, borrowing));
  EXPECT_GT(debts_owed(game.Companies[0]), rules.Credit_limit);
  EXPECT_TRUE(game.Companies[0].Bankrupt);
}

// Units a company that has the market to itself sells in one month under the Standard rules at
// `price`; its stock is more than the market wants, so it never sells out. Against a rival with
// the same offer any dearer price loses every customer who finds the rival in stock; alone, a
// dearer price shows how many customers still find the offer worth it.
std::int64_t units_sold_at(float price) {
  // Every call builds a new game from the same seed, so two results differ only through the price.
  Game_state game = New_game(1, "pricing", small_config(4000), 21, standard_rules()).value();
  game.Companies[0].Items_in_storage = 1000000;
  Decisionsold priced = sound_decisions();
  priced.Selling_price = price;
  EXPECT_TRUE(run_month(game, priced));
  return game.Companies[0].Reports.back().Sales_report.Company_sales_statistics.Products_sold;
}

TEST(WillingnessToPay, DemandFallsAsThePriceRisesAndAPriceFarAboveTheMarketSellsAlmostNothing) {
  const std::int64_t at_market = units_sold_at(100);
  // The last check allows less than a hundredth of these sales. With more than 100 sold that bound
  // lies above one unit, so a single stray sale at the far price does not fail the test.
  ASSERT_GT(at_market, 100);
  std::int64_t previous = at_market;
  for (const float price : {105.0f, 110.0f, 120.0f, 10000.0f}) {
    const std::int64_t sold = units_sold_at(price);
    EXPECT_LT(sold, previous) << price;
    // Each price is measured against the one before it, not against the market price, so demand
    // has to fall at every step. After the loop this holds the sales at 10'000, a hundred times
    // the market price.
    previous = sold;
  }
  EXPECT_LT(static_cast<double>(previous), 0.01 * static_cast<double>(at_market));
}

TEST(WillingnessToPay, TheRememberedPriceLevelFollowsOffersSlowlyAndNeverPastWhatCustomersAfford) {
  const Rules standard = standard_rules();
  Game_state game = New_game(2, "level", small_config(500), 4, standard).value();
  Decisionsold dearer = sound_decisions();
  dearer.Selling_price = 130;
  ASSERT_TRUE(run_month(game, dearer));
  const float start = game.Config.Default_company.Offer.Price;
  // The new level is a weighted mean of the old level and the month's average price, which is 130
  // because both companies ask the same. With a memory of 0.9 and a start of 100, for example, it
  // would be 0.9 * 100 + 0.1 * 130 = 103.
  EXPECT_FLOAT_EQ(game.External_factors.Price_level,
                  standard.Price_level_memory * start + (1 - standard.Price_level_memory) * 130);
  Decisionsold spiral = sound_decisions();
  for (int month = 0; month < 24; ++month) {
    // Offers climb by a quarter each month, from 162.5 in the first to about 27'500 in the last.
    // The remembered level trails behind them until the ceiling stops it.
    spiral.Selling_price = 130 * std::pow(1.25f, static_cast<float>(month + 1));
    ASSERT_TRUE(run_month(game, spiral));
    EXPECT_LE(game.External_factors.Price_level, standard.Price_level_ceiling) << month;
  }
  // Staying below the ceiling would also hold for a level that barely moved. The equality shows
  // that the level did climb and was then held.
  EXPECT_FLOAT_EQ(game.External_factors.Price_level, standard.Price_level_ceiling);

  Game_state neutral = New_game(2, "neutral level", small_config(500), 4, Rules{}).value();
  ASSERT_TRUE(run_month(neutral, dearer));
  EXPECT_EQ(neutral.External_factors.Price_level, 0) << "the plain market remembers no level";
}

// The first month of a one-company game under the Standard rules with the given decisions.
Company first_month_under_standard_rules(const Decisionsold& decisions) {
  Game_state game = New_game(1, "growth", small_config(300), 9, standard_rules()).value();
  EXPECT_TRUE(run_month(game, decisions));
  // The company is returned by value, since the game ends with this function. Its reports and
  // offer go along for the caller to read.
  return game.Companies[0];
}

TEST(LimitsToGrowth, NoSingleDecisionRaisesAMonthsOutputOrQualityByMoreThanAThird) {
  const Company sound = first_month_under_standard_rules(sound_decisions());
  const auto made = [](const Company& c) {
    return static_cast<double>(c.Reports.back().Production_report.Products_produced);
  };
  const auto quality = [](const Company& c) { return static_cast<double>(c.Offer.Product.Quality_factor); };
  // The limits come from the same table of ranges that describes the decisions, so the levers
  // follow when a range changes.
  const auto highest = [](std::string_view field) { return static_cast<float>(decision_range(field)->range.highest); };
  const struct {
    const char* lever;
    // A plain function pointer can hold only lambdas that capture nothing, so the highest value is
    // passed in as an argument. The first row ignores it and uses its own fixed sum.
    void (*apply)(Decisionsold&, float highest);
    const char* field;
    bool raises_output;
  } levers[] = {
      {"62,000 of production training", [](Decisionsold& d, float) { d.Investment_in_production_training = 62000; },
       "Investment_in_production_training", true},
      {"the most production training", [](Decisionsold& d, float most) { d.Investment_in_production_training = most; },
       "Investment_in_production_training", true},
      {"the longest hours", [](Decisionsold& d, float most) { d.Working_hours_for_production = most; },
       "Working_hours_for_production", true},
      {"the highest raise", [](Decisionsold& d, float most) { d.Raise_for_production_personelle = most; },
       "Raise_for_production_personelle", true},
      {"the best material", [](Decisionsold& d, float most) { d.Material_quality = most; }, "Material_quality", false},
      {"the most quality development", [](Decisionsold& d, float most) { d.Quality_development_investment = most; },
       "Quality_development_investment", false},
  };
  for (const auto& lever : levers) {
    Decisionsold decisions = sound_decisions();
    lever.apply(decisions, highest(lever.field));
    const Company moved = first_month_under_standard_rules(decisions);
    // Every lever is held to both bounds, also for the figure it is not meant to move. The factor
    // is 1.3: if the sound decisions make 10'000 units, a lever may reach 13'000.
    EXPECT_LE(made(moved), 1.3 * made(sound)) << lever.lever;
    EXPECT_LE(quality(moved), 1.3 * quality(sound)) << lever.lever;
    // Each lever still works, only within bounds.
    if (lever.raises_output) {
      // The upper bounds alone would also pass for a lever that does nothing, so the figure it is
      // meant to raise has to grow.
      EXPECT_GT(made(moved), made(sound)) << lever.lever;
    } else {
      EXPECT_GT(quality(moved), quality(sound)) << lever.lever;
    }
  }
}

TEST(LimitsToGrowth, MachinesBoughtRunFromTheNextMonth) {
  // Both hire the workers two more machines need; only one buys the machines.
  Decisionsold hiring = sound_decisions();
  hiring.New_hires_in_production = 10;
  Decisionsold expanding = hiring;
  expanding.Purchase_of_machines = 2;
  Game_state steady = New_game(1, "steady", small_config(300), 9, standard_rules()).value();
  // Both games share the seed, so any difference between them comes from the machines.
  Game_state growing = New_game(1, "growing", small_config(300), 9, standard_rules()).value();
  const auto made = [](const Game_state& g) {
    return g.Companies[0].Reports.back().Production_report.Products_produced;
  };
  ASSERT_TRUE(run_month(steady, hiring));
  ASSERT_TRUE(run_month(growing, expanding));
  EXPECT_EQ(growing.Companies[0].Machines.size(), steady.Companies[0].Machines.size() + 2);
  EXPECT_EQ(made(growing), made(steady)) << "the new machines stand while they are set up";
  // In the second month both get the same decisions, with no further purchase. Only the machines
  // bought a month earlier can raise the output now.
  ASSERT_TRUE(run_month(steady, sound_decisions()));
  ASSERT_TRUE(run_month(growing, sound_decisions()));
  EXPECT_GT(static_cast<double>(made(growing)), 1.1 * static_cast<double>(made(steady))) << "and then they run";
}

TEST(StockAgeing, AShareOfTheUnsoldStockIsLostEachMonthAndStorageBeyondTheWarehousesCosts) {
  Rules ageing;
  ageing.Stock_ageing = 0.05f;
  ageing.External_storage_price = 2;
  // Indexed by the flag of the loop below: the plain game's stock is at 0, the ageing one's at 1.
  std::array<std::int64_t, 2> stock{};
  for (const bool aged : {false, true}) {
    Game_state game = New_game(1, "stock", small_config(300), 5, aged ? ageing : Rules{}).value();
    EXPECT_EQ(game.External_factors.External_storage_price, aged ? 2.0f : 0.0f);
    game.Companies[0].Items_in_storage = 1000000;  // more than the market buys: sales are the same
    ASSERT_TRUE(run_month(game, sound_decisions()));
    stock[aged] = game.Companies[0].Items_in_storage;
  }
  // The 50'000 is 5% of the 1'000'000 put into storage, not of a figure changed by the month's
  // output and sales.
  EXPECT_EQ(stock[false] - stock[true], 50000);
}

TEST(BrandTaste, ASlightlyDearerOfferKeepsTheCustomersWhoLikeItsBrand) {
  const auto share_of_dearer = [](float taste) {
    Rules rules;
    rules.Brand_taste = taste;
    Game_state game = New_game(2, "tastes", small_config(4000), 13, rules).value();
    // Neither company can sell out, so no customer is pushed to the other brand by an empty shelf.
    for (Company& company : game.Companies) company.Items_in_storage = 1000000;
    game.Current_decisions[0] = sound_decisions();
    game.Current_decisions[0].Selling_price = 101;
    game.Current_decisions[1] = sound_decisions();
    game.Current_decisions[1].Selling_price = 100;
    game.Decisions_submitted[0] = game.Decisions_submitted[1] = true;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The lambda returns a number, so a failed step is recorded with EXPECT; ASSERT would need a
    // function without a result.
    EXPECT_TRUE(game.Simulate_step());
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    const auto sold = [&](std::size_t k) {
      return static_cast<double>(game.Companies[k].Reports.back().Sales_report.Company_sales_statistics.Products_sold);
    };
    // The share is of the units the two companies sold between them: 400 against 600 gives 0.4.
    // Half would mean that the dearer price cost nothing.
    return sold(0) / (sold(0) + sold(1));
  };
  EXPECT_LT(share_of_dearer(0), 0.05) << "without tastes the cheaper of two equal offers takes nearly all";
  const double with_tastes = share_of_dearer(2);
  // Both bounds matter: tastes must keep many customers with the dearer brand, yet a price one
  // franc higher must still cost it some.
  EXPECT_GT(with_tastes, 0.3);
  EXPECT_LT(with_tastes, 0.5) << "the dearer offer still sells less";
}

TEST(ExtremeDecisions, OneHundredTwentyMonthsNeverFailAndEveryFigureStaysFinite) {
  // The highest value every money, price, quality and hours decision accepts, month after month.
  Decisionsold extreme = sound_decisions();
  const auto highest = [](std::string_view field) { return static_cast<float>(decision_range(field)->range.highest); };
  extreme.Investment_in_production_training = highest("Investment_in_production_training");
  extreme.Investment_in_marketing_training = highest("Investment_in_marketing_training");
  extreme.Quality_development_investment = highest("Quality_development_investment");
  extreme.Working_hours_for_production = highest("Working_hours_for_production");
  extreme.Working_hours_for_marketing = highest("Working_hours_for_marketing");
  extreme.Selling_price = highest("Selling_price");
  extreme.Increase_of_loans = highest("Increase_of_loans");
  extreme.Marketing = highest("Marketing");
  extreme.Material_quality = highest("Material_quality");
  extreme.Percentage_of_ecological_energy = highest("Percentage_of_ecological_energy");
  // The neutral rules are run too because they lack limits the Standard ones set, so figures may
  // grow further there. The company need not survive; each month only has to succeed with finite
  // figures.
  for (const Rules& rules : {Rules{}, standard_rules()}) {
    random::set_seed(8);
    Game_state game = New_game(1, "extreme", small_config(500), rules).value();
    for (int month = 0; month < 120; ++month) {
      const Status status = run_month(game, extreme);
      // An ASSERT ends the run at the first month that fails, which the message names, since later
      // months would build on a broken state.
      ASSERT_TRUE(status) << "month " << month << ": " << status.error();
      const Company& company = game.Companies[0];
      ASSERT_TRUE(std::isfinite(company.Balance)) << month;
      ASSERT_TRUE(std::isfinite(company.Offer.Product.Quality_factor)) << month;
      const Financial_Report& report = company.Reports.back().Financial_Report;
      ASSERT_TRUE(std::isfinite(report.Net_Profit) && std::isfinite(report.Operating_profit)) << month;
    }
  }
}

}  // namespace
}  // namespace kavro
