// Tests of the new game: population draws, companies from the template, employees, fatal stops.
#include "simulation/game/generation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "simulation/base/random.h"
#include "simulation/company/staff.h"
#include "simulation/json/json.h"

namespace kavro {
namespace {

Sim_config shipped_config() {
  // Read from the source tree, so the tests see the settings the program ships with, and editing
  // that file can change the expected numbers below.
  std::ifstream file(std::string(KAVRO_SOURCE_DIR) + "/simulation/config/sim_config.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  Sim_config config;
  // A function that returns a value cannot use ASSERT, so a failed read is recorded and the test
  // goes on with whatever the config then holds.
  EXPECT_TRUE(json::read_text(text.str(), config));
  return config;
}

// Changes only the number of customers; needs, biases and spreads stay as shipped, and several
// tests below rely on them.
Sim_config small_config(std::int64_t customers) {
  Sim_config config = shipped_config();
  config.Population_size = customers;
  return config;
}

Population drawn(const Sim_config& config, std::int64_t companies = 1, unsigned workers = 0) {
  auto population = generate_population(config, companies, workers);
  EXPECT_TRUE(population.has_value()) << population.error();
  // Moved out of the result, since a population can be large and the wrapper is dropped here
  // anyway.
  return std::move(*population);
}

TEST(GenerationTest, ShippedBaseNeedsAreOneToThreeAboutEquallyOften) {
  const Population population = drawn(small_config(30'000));
  ASSERT_EQ(population.size(), 30'000);
  std::array<int, 3> counts{};
  for (std::int64_t i = 0; i < population.size(); ++i) {
    const std::int64_t need = population.customer(i).Base_need;
    // These two bounds must be assertions: the need minus 1 becomes an index into three counters,
    // and a need of 0 or 4 would write outside them.
    ASSERT_GE(need, 1);
    ASSERT_LE(need, 3);
    ++counts[static_cast<std::size_t>(need - 1)];
  }
  // With 30000 draws over three needs, each count has a standard deviation of about 82, so 400 is
  // nearly five of them and chance alone hardly ever fails the test.
  for (int count : counts) EXPECT_NEAR(count, 10'000, 400);
}

TEST(GenerationTest, EqualMinimumAndMaximumGiveThatNeed) {
  Sim_config config = small_config(1'000);
  // The maximum is normally excluded, as the shipped needs end one below it, so equal bounds would
  // leave an empty range; they have to mean that single value instead.
  config.Min_base_need = 2;
  config.Max_base_need = 2;
  const Population population = drawn(config);
  for (std::int64_t i = 0; i < population.size(); ++i) ASSERT_EQ(population.customer(i).Base_need, 2);
}

TEST(GenerationTest, SpreadsZeroGiveExactlyTheBiases) {
  Sim_config config = small_config(500);
  // With a spread of 0 the random part drops out and only the bias is left. Each preference gets a
  // different bias, so mixed-up fields would show, and all of them are exact in binary, which
  // allows ==.
  config.Quality_bias = 1.5f, config.Quality_spread = 0;
  config.Ecology_bias = 2.5f, config.Ecology_spread = 0;
  config.Coolness_bias = 3.5f, config.Coolness_spread = 0;
  config.Price_bias = 4.5f, config.Price_spread = 0;
  config.Bang_for_buck_bias = 5.5f, config.Bang_for_buck_spread = 0;
  config.Durabilty_bias = 6.5f, config.Durability_spread = 0;
  config.Purchasing_threshold_bias = 0.25f, config.Purchasing_threshold_spread = 0;
  const Population population = drawn(config, 3, 4);
  for (std::int64_t i = 0; i < population.size(); ++i) {
    const Customer c = population.customer(i);
    ASSERT_EQ(c.Quality_preference, 1.5f);
    ASSERT_EQ(c.Ecology_preference, 2.5f);
    ASSERT_EQ(c.Coolness_preference, 3.5f);
    ASSERT_EQ(c.Price_preference, 4.5f);
    ASSERT_EQ(c.Bang_for_buck_preference, 5.5f);
    ASSERT_EQ(c.Durabilty_preference, 6.5f);
    ASSERT_EQ(c.Purchashing_threshold, 0.25f);
    ASSERT_EQ(c.Brand_loyalty_factor, 0.0f);
    // There is one loyalty per company, so three zeros for the three companies asked for.
    ASSERT_EQ(c.Loyalties, (List<float>{0, 0, 0}));
    ASSERT_TRUE(c.Owned_products.empty());
  }
}

TEST(GenerationTest, PreferencesAreBiasPlusSpreadTimesAHalfNormal) {
  Sim_config config = small_config(100'000);
  // The expected mean is 2 + 3 × 0.798, about 4.39. The threshold keeps its shipped settings,
  // whose expected mean of 1 + 0.798 stands for a bias and a spread of 1.
  config.Quality_bias = 2, config.Quality_spread = 3;
  const Population population = drawn(config);
  double sum = 0;
  double threshold_sum = 0;
  for (std::int64_t i = 0; i < population.size(); ++i) {
    const Customer c = population.customer(i);
    // A half-normal draw is never negative, so no value can fall below its bias.
    ASSERT_GE(c.Quality_preference, 2.0f);
    ASSERT_GE(c.Purchashing_threshold, 1.0f);
    sum += c.Quality_preference;
    threshold_sum += c.Purchashing_threshold;
  }
  // The mean of the absolute value of a standard normal draw is the square root of 2 / π, and
  // acos(-1) is π.
  const double half_normal_mean = std::sqrt(2.0 / std::acos(-1.0));  // about 0.798
  EXPECT_NEAR(sum / 100'000, 2 + 3 * half_normal_mean, 0.02);
  EXPECT_NEAR(threshold_sum / 100'000, 1 + half_normal_mean, 0.01);
}

TEST(GenerationTest, PosNormFloat64IsAHalfNormal) {
  double sum = 0;
  for (int i = 0; i < 200'000; ++i) {
    const double value = PosNormFloat64();
    ASSERT_GE(value, 0.0);
    sum += value;
  }
  // A half-normal has a standard deviation of about 0.6, so the mean of 200000 draws varies by
  // about 0.0013, and the tolerance leaves more than three times that.
  EXPECT_NEAR(sum / 200'000, std::sqrt(2.0 / std::acos(-1.0)), 0.005);
}

TEST(GenerationTest, AFixedSeedAndWorkerCountRepeatTheDraw) {
  const Sim_config config = small_config(1'001);
  random::set_seed(99);
  const Population first = drawn(config, 1, 3);
  // The first draw has moved the generator on, so it has to be set back to the same seed before
  // the repeat.
  random::set_seed(99);
  const Population second = drawn(config, 1, 3);
  EXPECT_EQ(first, second);
  // Drawn without setting the seed again: the generator continues from where it stands, and the
  // population must differ.
  EXPECT_NE(first, drawn(config, 1, 3));
}

TEST(GenerationTest, EmptyPopulationAndSurplusWorkers) {
  EXPECT_EQ(drawn(small_config(0)).size(), 0);
  // 3 customers on 8 workers: five workers get nothing, every customer is still made.
  const Population three = drawn(small_config(3), 1, 8);
  ASSERT_EQ(three.size(), 3);
  // The shipped quality bias is the lower bound here, so a customer that no worker had filled in
  // would show up as a value below it.
  for (std::int64_t i = 0; i < 3; ++i) EXPECT_GE(three.customer(i).Quality_preference, 1.0f);
}

TEST(GenerationTest, PopulationErrorsInOrder) {
  struct Case {
    std::int64_t size, min_need, max_need;
    const char* error;
  };
  // Some cases break two rules at once and so fix the order of the checks: with needs of -1 and -5
  // the minimum is reported and not the reversed range, and with size -1 and needs of 0 the
  // minimum is reported before the size.
  for (const Case c : {Case{10, 0, 4, "min_base_need must be > 0"}, Case{10, -1, -5, "min_base_need must be > 0"},
                       Case{10, 3, 2, "max_base_need must be >= min_base_need"},
                       Case{-1, 1, 4, "population_size must be >= 0"}, Case{-1, 0, 0, "min_base_need must be > 0"}}) {
    Sim_config config = small_config(c.size);
    config.Min_base_need = c.min_need;
    config.Max_base_need = c.max_need;
    const auto population = generate_population(config, 1);
    ASSERT_FALSE(population.has_value());
    EXPECT_EQ(population.error(), c.error);
  }
}

TEST(GenerationTest, APopulationLargerThanMemoryIsRefused) {
  // 2 to the power of 40 customers is the 1099511627776 in the message. The need is given as up to
  // 3 because the maximum of 4 is itself excluded.
  Sim_config config = small_config(std::int64_t{1} << 40);
  auto population = generate_population(config, 1);
  ASSERT_FALSE(population.has_value());
  // Only the start is compared; the amounts that follow in the message are left open.
  EXPECT_TRUE(population.error().starts_with(
      "population_size too large: 1099511627776 customers with base needs up to 3 need "))
      << population.error();

  config = small_config(1'000);
  // Few customers can still need too much memory, because the space for each grows with the
  // largest possible need, so the estimate has to include both.
  config.Max_base_need = std::int64_t{1} << 40;  // rooms for units that no memory holds
  population = generate_population(config, 1);
  ASSERT_FALSE(population.has_value());
  EXPECT_TRUE(population.error().starts_with("population_size too large")) << population.error();
}

TEST(GenerationTest, EmployeesOfTheTemplateMachines) {
  Company template_company;
  // The required workers add up to 5 + 5 + 2 = 12, which is the number of production employees
  // expected below. The machines differ, so multiplying the first one's need by the number of
  // machines would give 15.
  for (std::int64_t required : {5, 5, 2}) {
    Machine machine;
    machine.Required_workers = required;
    template_company.Machines.push_back(machine);
  }
  const External_factors factors = new_game_external_factors();
  // The 5 is the number of marketing employees and 8.0 the working hours; production staff have no
  // argument of their own because their number comes from the template's machines.
  const List<Company> companies = generate_companies(1, factors, 5, 8.0f, template_company);
  ASSERT_EQ(companies.size(), 1u);
  const Company& company = companies[0];
  ASSERT_EQ(company.Production_personelle.size(), 12u);
  ASSERT_EQ(company.Marketing_personelle.size(), 5u);
  for (std::size_t j = 0; j < 12; ++j) {
    const Employee& e = company.Production_personelle[j];
    // Ids start at 1 in each department, so the same Id occurs in production and in marketing and
    // identifies an employee only within one list.
    EXPECT_EQ(e.Id, static_cast<std::int64_t>(j + 1));
    EXPECT_EQ(e.Employee_type, 0);
    EXPECT_EQ(e.Salary, 60000.0f);
    EXPECT_EQ(e.Working_hours, 8.0f);
    EXPECT_EQ(e.Motivation, 1.0f);
  }
  for (std::size_t j = 0; j < 5; ++j) {
    const Employee& e = company.Marketing_personelle[j];
    EXPECT_EQ(e.Id, static_cast<std::int64_t>(j + 1));
    EXPECT_EQ(e.Employee_type, 1);
    EXPECT_EQ(e.Salary, 80000.0f);  // the marketing minimum wage
  }
  // No machines in the template means no production workers, and that is not an error.
  EXPECT_TRUE(generate_companies(1, factors, 5, 8.0f, Company{})[0].Production_personelle.empty());
}

TEST(GenerationTest, EmployeeSkillIsDrawnAroundOne) {
  double sum = 0;
  double squares = 0;
  for (int i = 0; i < 20'000; ++i) {
    // Each argument has a value of its own, so the checks below show that it lands in the right
    // field; only the skill is random.
    const Employee e = generate_employee(7, 1, 1000.0f, 6.0f, 0.5f);
    ASSERT_EQ(e.Id, 7);
    ASSERT_EQ(e.Name, "");
    ASSERT_FALSE(e.Global_effect.has_value());
    ASSERT_EQ(e.Bonus, 0.0f);
    ASSERT_EQ(e.Motivation, 0.5f);
    ASSERT_EQ(e.Working_hours, 6.0f);
    sum += e.Skill;
    // The deviation is taken from the intended mean of 1, not from the sample's own, so a shifted
    // mean would widen it too.
    squares += (e.Skill - 1.0) * (e.Skill - 1.0);
  }
  // With a deviation of 0.1 the mean of 20000 draws varies by about 0.0007, so 0.003 is roughly
  // four times that.
  EXPECT_NEAR(sum / 20'000, 1.0, 0.003);
  EXPECT_NEAR(std::sqrt(squares / 20'000), 0.1, 0.003);
}

TEST(GenerationTest, ShippedNewGame) {
  Sim_config config = small_config(2'000);
  const Game_state game = New_game(1, "Test_ui", config).value();
  // A new game stands at step -1 because no month has been started, and the market has no
  // statistics yet.
  EXPECT_EQ(game.Step, -1);
  EXPECT_FALSE(game.Step_simulated);
  EXPECT_EQ(game.Game_name, "Test_ui");
  EXPECT_EQ(game.Population.size(), 2'000);
  ASSERT_EQ(game.Companies.size(), 1u);
  const Company& company = game.Companies[0];
  EXPECT_EQ(company.Id, 0);
  EXPECT_EQ(company.Name, "Unnamed Company");
  EXPECT_EQ(company.Balance, 1'000'000);
  EXPECT_EQ(company.Items_in_storage, 10'000);
  EXPECT_EQ(company.Offer.Price, 100.0f);
  EXPECT_EQ(company.Machines.size(), 5u);
  // Five machines that require 5 workers each give the 25 production employees.
  EXPECT_EQ(company.Production_personelle.size(), 25u);
  EXPECT_EQ(company.Marketing_personelle.size(), 5u);
  // Decisions and submitted flags have one entry per company, at the company's index, so both
  // lists must be as long as the list of companies.
  EXPECT_EQ(game.Current_decisions, List<Decisionsold>{Decisionsold{}});
  EXPECT_EQ(game.Decisions_submitted, List<bool>{false});
  EXPECT_TRUE(game.Market_sales_statistics.empty());

  const External_factors& f = game.External_factors;
  EXPECT_EQ(f.Month, 0);
  EXPECT_EQ(f.Inflation, 0.005f);
  EXPECT_EQ(f.Economic_situation_index, 1.0f);
  EXPECT_EQ(f.Tax_rate, 0.147f);
  EXPECT_EQ(f.Turnover, 0.08f);
  EXPECT_EQ(f.Production_minimum_wage, 60000.0f);
  EXPECT_EQ(f.Marketing_minimum_wage, 80000.0f);
  EXPECT_EQ(f.Machine_on_offer.Production_capacity, 15000);
  EXPECT_EQ(f.Machine_on_offer.Required_workers, 5);
  EXPECT_EQ(f.Machine_on_offer.Minimum_workers, 3);
  EXPECT_EQ(f.Machine_on_offer.Energy_use, 0.5f);
  EXPECT_EQ(f.Machine_on_offer.Value, 100000.0f);
  // Floats are compared with == here because these are stored constants and not calculated
  // results.
  EXPECT_EQ(f.Energy_price, 96.2f);
  EXPECT_EQ(f.Material_price, 10.0f);
  EXPECT_EQ(f.Machine_depreciation_rate, 0.1f);
  EXPECT_EQ(f.Intrest_rate, 0.0f);
  EXPECT_EQ(f.External_storage_price, 0.0f);
}

TEST(GenerationTest, CompaniesAreIndependentCopiesAndAGameLeavesTheTemplateAlone) {
  const Sim_config config = small_config(100);
  Game_state game = New_game(3, "three", config).value();
  ASSERT_EQ(game.Companies.size(), 3u);
  for (std::int64_t k = 0; k < 3; ++k) {
    EXPECT_EQ(game.Companies[static_cast<std::size_t>(k)].Id, k);
    EXPECT_EQ(game.Companies[static_cast<std::size_t>(k)].Name, "Unnamed Company");
  }
  EXPECT_EQ(game.Population.customer(42).Loyalties, (List<float>{0, 0, 0}));
  // Changes the first company in two nested lists. If companies shared those lists with each
  // other, the change would show in the second and third.
  game.Companies[0].Machines[0].Value = 1;
  game.Companies[0].Warehouses.clear();
  // 90000 is the value in the template, unlike the 100000 of the machine on offer, so the number
  // also shows where the machine came from.
  EXPECT_EQ(game.Companies[1].Machines[0].Value, 90000.0f);
  EXPECT_EQ(game.Companies[2].Warehouses.size(), 1u);

  // Made after the first game was changed: a game that altered the template itself would pass on
  // the value 1 and the missing warehouse.
  const Game_state second = New_game(1, "again", config).value();
  EXPECT_EQ(second.Companies[0].Machines[0].Value, 90000.0f);
  EXPECT_EQ(second.Companies[0].Warehouses.size(), 1u);
}

// A fatal stop: the message after the local date and time, exit status 1.
// A configuration that cannot make a population is an error of New_game, never a stop: the
// service hands it to the page.
TEST(GenerationTest, ConfigurationsThatCannotMakeAPopulationAreErrors) {
  // Starts each case from a small config that works, so the one change made is what causes the
  // error.
  const auto with = [](auto change) {
    Sim_config config = small_config(10);
    change(config);
    return config;
  };
  const struct {
    Sim_config config;
    std::string error_start;
  } cases[] = {
      {with([](Sim_config& c) { c.Min_base_need = 0; }), "min_base_need must be > 0"},
      {Sim_config{}, "min_base_need must be > 0"},
      {with([](Sim_config& c) { c.Min_base_need = 3, c.Max_base_need = 2; }), "max_base_need must be >= min_base_need"},
      {small_config(-5), "population_size must be >= 0"},
      {small_config(std::int64_t{1} << 50), "population_size too large: 1125899906842624 customers"},
      // The estimate must neither overflow nor blame only the population size.
      {with([](Sim_config& c) { c.Max_base_need = 1'000'000'000'000; }),
       "population_size too large: 10 customers with base needs up to 999999999999 need"},
  };
  // An untouched Sim_config has a minimum need of 0 and so fails at the first check. In the last
  // case the message gives the largest need, one below the excluded maximum, next to the mere 10
  // customers, so the reader can see which setting is to blame.
  for (const auto& c : cases) {
    const auto game = New_game(1, "x", c.config);
    ASSERT_FALSE(game.has_value());
    EXPECT_TRUE(game.error().starts_with(c.error_start)) << game.error();
  }
}

}  // namespace
}  // namespace kavro
