// Tests of the consumer market: ratings, choice, stock limits, statistics and the sales line.
#include "simulation/market/economy.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "simulation/base/duration_text.h"
#include "simulation/game/generation.h"
#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"
#include "tests/simulation/market/market_fixtures.h"

namespace kavro {
namespace {

using namespace testing_market;

std::vector<float> averages(const Purchasing_statistics& s) {
  return {s.Avr_decision_factor, s.Avr_purchasing_threshold, s.Avr_quality_factor,  s.Avr_durability_factor,
          s.Avr_ecology_factor,  s.Avr_price_factor,         s.Avr_coolness_factor, s.Avr_bang_for_buck_factor};
}

TEST(EconomyTest, DecisionFactorsAndStatisticsOfOneCustomer) {
  // Q 2, E 0.5, C 0.25 for both; prices 50 and 100 make the average price 75.
  List<Offer> offers;
  for (float price : {50.0f, 100.0f}) {
    Offer offer = company(price, 0, 2, 4).Offer;
    offer.Product.Ecology_factor = 0.5f;
    offer.Product.Coolness_factor = 0.25f;
    offers.push_back(offer);
  }
  struct Case {
    float index, loyalty_factor;
    float factor0, factor1;
  };
  // 0.5 + 2 + 0.25 = 2.75; price terms +-10/3; quality per price 0.04 and 0.02.
  for (const Case c : {Case{1, 0, 6.1233335f, -0.5633333f}, Case{2, 0, 12.246667f, -1.1266667f},
                       Case{1, 0.5f, 6.6233335f, -0.5633333f}}) {
    Customer customer = plain_customer(2, 1.0f, 2);
    customer.Brand_loyalty_factor = c.loyalty_factor;
    customer.Loyalties = List<float>{1, 0};
    std::vector<std::int64_t> stock{10, 10};
    List<Purchasing_statistics> statistics(std::vector<Purchasing_statistics>(3));
    const Customer after = calculate_purchase(offers, 75, stock, statistics, customer, index_factors(c.index));
    EXPECT_NEAR(statistics[0].Avr_decision_factor, c.factor0, 1e-5);
    EXPECT_NEAR(statistics[1].Avr_decision_factor, c.factor1, 1e-5);
    EXPECT_NEAR(statistics[0].Avr_price_factor, 10.0f / 3, 1e-5);
    EXPECT_NEAR(statistics[1].Avr_price_factor, -10.0f / 3, 1e-5);
    EXPECT_FLOAT_EQ(statistics[0].Avr_bang_for_buck_factor, 0.04f);
    EXPECT_FLOAT_EQ(statistics[1].Avr_bang_for_buck_factor, 0.02f);
    EXPECT_EQ(statistics[0].Avr_quality_factor, 2.0f);
    EXPECT_EQ(statistics[0].Avr_durability_factor, 4.0f);
    EXPECT_EQ(statistics[0].Avr_ecology_factor, 0.5f);
    EXPECT_EQ(statistics[0].Avr_coolness_factor, 0.25f);
    EXPECT_EQ(statistics[0].Avr_purchasing_threshold, 1.0f);
    // The cheaper offer wins; the customer buys its whole need of 2.
    EXPECT_EQ(after.Owned_products, (List<Owned_product>{{0, 4}, {0, 4}}));
    EXPECT_EQ(stock, (std::vector<std::int64_t>{8, 10}));
    EXPECT_EQ(statistics[0].Products_sold, 2);
    EXPECT_EQ(statistics[0].Product_demand, 2);
    EXPECT_EQ(statistics[1].Product_demand, 0);
  }
}

TEST(EconomyTest, ThresholdIsComparedWithTheRoundedFactor) {
  struct Case {
    float threshold, factor;
    std::int64_t chosen;
    float rounded;
  };
  for (const Case c : {Case{1.34f, 1.34f, -1, 1.3f}, Case{1.34f, 1.35f, 0, 1.4f}, Case{1.3f, 1.26f, 0, 1.3f},
                       Case{0.0f, 0.0f, 0, 0.0f}, Case{-0.5f, -0.44f, 0, -0.4f}, Case{1.0f, 0.94f, -1, 0.9f}}) {
    List<float> factors{c.factor};
    EXPECT_EQ(choose_product(factors, c.threshold), c.chosen) << c.factor << " against " << c.threshold;
    EXPECT_EQ(factors[0], c.rounded);
  }
  List<float> none{1.0f, 2.0f};
  EXPECT_EQ(choose_product(none, 2.5f), -1);
  List<float> best{1.0f, 2.0f, 1.5f};
  EXPECT_EQ(choose_product(best, 0.0f), 1);
}

// The market rounds every factor without calling round, one at a time and four side by side; both
// must agree with round bit for bit (sign of zero, halves, the edge at 2^52 and non-finite values
// included, and a block mixing them). Every float was compared once offline; this keeps a spread of
// patterns and the floats around each half.
TEST(EconomyTest, FactorRoundingAgreesWithRoundBitForBit) {
  const auto same_bits = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  const auto expected = [](float x) { return static_cast<float>(round(static_cast<double>(x), 1)); };
  const auto agrees = [&](float x) { return same_bits(market::round_to_tenth(x), expected(x)); };
  const auto block_agrees = [&](lanes::Floats block) {
    const lanes::Floats rounded = market::round_to_tenth(block);
    bool all = true;
    for (std::size_t l = 0; l < lanes::width; ++l) all = all && same_bits(rounded[l], expected(block[l]));
    return all;
  };
  std::mt19937 bits(20261214);
  const auto random_float = [&] { return std::bit_cast<float>(static_cast<std::uint32_t>(bits())); };
  for (int i = 0; i < 1'000'000; ++i) {
    const lanes::Floats block{random_float(), random_float(), random_float(), random_float()};
    for (std::size_t l = 0; l < lanes::width; ++l) ASSERT_TRUE(agrees(block[l])) << std::hexfloat << block[l];
    ASSERT_TRUE(block_agrees(block));
    // The same values scaled into the range the market meets, so the side-by-side path is taken.
    ASSERT_TRUE(block_agrees(block / 0x1p100f));
  }
  std::vector<float> around;
  for (int tenth = -20'000; tenth <= 20'000; ++tenth) around.push_back((static_cast<float>(tenth) + 0.5f) / 10);
  for (float edge : {0x1p52f / 10, 0x1p31f / 10, 0x1p30f / 10, 0x1p23f, 0.05f, 0.0f}) around.push_back(edge);
  for (float center : around) {
    float below = center, above = center;
    for (int step = 0; step < 64; ++step) {
      ASSERT_TRUE(agrees(below) && agrees(-below) && agrees(above) && agrees(-above)) << std::hexfloat << center;
      ASSERT_TRUE(block_agrees(lanes::Floats{below, -below, above, -above})) << std::hexfloat << center;
      below = std::nextafter(below, -INFINITY);
      above = std::nextafter(above, INFINITY);
    }
  }
  for (float special : {INFINITY, -INFINITY, NAN, -0.0f}) {
    EXPECT_TRUE(agrees(special)) << special;
    EXPECT_TRUE(block_agrees(lanes::Floats{0.25f, special, -0.35f, 1.05f})) << special;
  }
}

TEST(EconomyTest, TiedRoundedFactorsWinAboutHalfTheTimeEach) {
  constexpr int draws = 20'000;
  int first = 0;
  for (int i = 0; i < draws; ++i) {
    List<float> factors{2.04f, 1.96f, 1.5f};
    const std::int64_t chosen = choose_product(factors, 1.0f);
    ASSERT_TRUE(chosen == 0 || chosen == 1);
    first += chosen == 0 ? 1 : 0;
  }
  EXPECT_NEAR(first, draws / 2.0, 500);  // 7 standard deviations
}

TEST(EconomyTest, AScarceStockIsNeverOversoldWhateverTheWorkers) {
  for (unsigned workers : {1u, 2u, 8u}) {
    Population population = population_of(20'000, plain_customer(1, 0));
    const List<Company> companies{company(100, 5)};
    const Economy_result result = population.simulate_economy(companies, index_factors(1), workers);
    ASSERT_TRUE(result.status);
    EXPECT_EQ(result.statistics[0].Products_sold, 5) << workers << " workers";
    // With a threshold of 0 every customer chooses the company, sold out or not.
    EXPECT_EQ(result.statistics[0].Product_demand, 20'000) << workers << " workers";
    EXPECT_EQ(population.total_missing_products(), 20'000 - 5);
    EXPECT_EQ(result.missing_products, 20'000 - 5);
    EXPECT_EQ(result.statistics[1].Products_sold, 5);
    EXPECT_EQ(result.sales_entries[0].Value, 500.0);
  }
}

// Customers who differ in need, taste and threshold, with a loyalty to each of `companies`.
Population varied_population(std::int64_t size, std::int64_t companies, std::uint64_t seed) {
  Sim_config config;
  config.Population_size = size;
  config.Min_base_need = 1;
  config.Max_base_need = 5;
  config.Quality_spread = config.Price_spread = config.Purchasing_threshold_spread = 1;
  config.Quality_bias = config.Purchasing_threshold_bias = 1;
  return std::move(*generate_population(config, companies, 0, seed));
}

TEST(EconomyTest, AmpleStockGivesTheSameMonthOnAnyNumberOfWorkers) {
  const Population start = varied_population(30'001, 1, 1);
  const List<Company> companies{company(100, 1'000'000, 1.5f, 2)};
  Population one = start;
  Population two = start;
  std::int64_t sold = 0;
  for (int month = 0; month < 3; ++month) {
    const Economy_result a = one.simulate_economy(companies, index_factors(1), 1);
    const Economy_result b = two.simulate_economy(companies, index_factors(1), 2);
    EXPECT_EQ(a.statistics[0].Products_sold, b.statistics[0].Products_sold);
    EXPECT_EQ(a.statistics[0].Product_demand, b.statistics[0].Product_demand);
    sold += a.statistics[0].Products_sold;
    const std::vector<float> x = averages(a.statistics[0]);
    const std::vector<float> y = averages(b.statistics[0]);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], 1e-5 * std::fabs(x[i]));
  }
  EXPECT_GT(sold, 0);
  EXPECT_EQ(one, two);
}

// Companies that run out at different points of the month: the chunks near each point wait for
// the exact stock, the rest run at once, in groups where no company can run out.
TEST(EconomyTest, StockRunningOutMidMonthGivesTheSameMonthOnAnyNumberOfWorkers) {
  const Population start = varied_population(100'003, 4, 3);
  List<Company> companies;
  for (int k = 0; k < 4; ++k) {
    companies.push_back(company(100.0f - 2.0f * static_cast<float>(k), 20'000 + 10'000 * k,
                                1.0f + 0.1f * static_cast<float>(k), 1 + k % 3));
  }
  Population alone = start;
  std::vector<Economy_result> months;
  for (std::uint64_t month = 0; month < 2; ++month) {
    months.push_back(alone.simulate_economy(companies, index_factors(1), 1, 40 + month));
    ASSERT_TRUE(months.back().status);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(months[0].statistics[k].Products_sold, companies[k].Items_in_storage) << "company " << k;
  }
  for (unsigned workers : {2u, 3u, 8u}) {
    Population together = start;
    for (std::uint64_t month = 0; month < 2; ++month) {
      const Economy_result result = together.simulate_economy(companies, index_factors(1), workers, 40 + month);
      EXPECT_EQ(result.statistics, months[month].statistics) << workers << " workers, month " << month;
      EXPECT_EQ(result.missing_products, months[month].missing_products) << workers << " workers, month " << month;
    }
    EXPECT_EQ(together, alone) << workers << " workers";
  }
}

TEST(EconomyTest, RecordAndPackedCustomersFollowTheSameRules) {
  Sim_config config;
  config.Population_size = 3'000;
  config.Min_base_need = 1;
  config.Max_base_need = 4;
  config.Quality_spread = config.Price_spread = config.Ecology_spread = config.Purchasing_threshold_spread = 1;
  config.Quality_bias = config.Purchasing_threshold_bias = 1;
  Population packed = std::move(*generate_population(config, 2));
  std::vector<Customer> records;
  for (std::int64_t i = 0; i < packed.size(); ++i) records.push_back(packed.customer(i));
  // Quality 5 against 1 at one price: no ties, and the better offer runs out part-way.
  List<Company> companies{company(100, 2'500, 5, 2), company(100, 100'000, 1, 3)};
  companies[0].Offer.Product.Ecology_factor = 0.5f;
  for (int month = 0; month < 4; ++month) {
    const Economy_result result = packed.simulate_economy(companies, index_factors(1), 1);
    List<Offer> offers{companies[0].Offer, companies[1].Offer};
    std::vector<std::int64_t> stock{companies[0].Items_in_storage, companies[1].Items_in_storage};
    List<Purchasing_statistics> sums(std::vector<Purchasing_statistics>(3));
    for (Customer& customer : records) {
      wear_out(customer);
      customer = calculate_purchase(offers, 100, stock, sums, customer, index_factors(1));
    }
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(result.statistics[k].Products_sold, sums[k].Products_sold) << "month " << month;
      EXPECT_EQ(result.statistics[k].Product_demand, sums[k].Product_demand) << "month " << month;
      EXPECT_NEAR(result.statistics[k].Avr_decision_factor, sums[k].Avr_decision_factor / 3'000, 1e-4);
      EXPECT_NEAR(result.statistics[k].Avr_ecology_factor, sums[k].Avr_ecology_factor / 3'000, 1e-4);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
      ASSERT_EQ(packed.customer(static_cast<std::int64_t>(i)), records[i]) << "customer " << i << " month " << month;
    }
  }
}

TEST(EconomyTest, AnIndexOfZeroOrBelowChangesNothing) {
  for (float index : {0.0f, -1.0f, std::nanf("")}) {
    Customer owner = plain_customer(2, 0, 2);
    owner.Owned_products = List<Owned_product>{{1, 3}};
    Population population = population_of(100, owner);
    const Population before = population;
    const List<Company> companies{company(100, 50), company(80, 50)};
    const Economy_result result = population.simulate_economy(companies, index_factors(index));
    ASSERT_FALSE(result.status);
    EXPECT_EQ(result.status.error(), "economic_situation_index cannot be 0");
    EXPECT_EQ(result.sales_entries, List<FinanceReportEntry>(std::vector<FinanceReportEntry>(2)));
    EXPECT_EQ(result.statistics, List<Purchasing_statistics>(std::vector<Purchasing_statistics>(3)));
    EXPECT_EQ(population, before);
  }
}

TEST(EconomyTest, ACompanyWithoutStockIsSkipped) {
  Population population = population_of(1'000, plain_customer(1, 0.5f, 2));
  const List<Company> companies{company(100, 0, 3), company(100, 10'000)};
  const Economy_result result = population.simulate_economy(companies, index_factors(1));
  EXPECT_EQ(result.statistics[0], Purchasing_statistics{});
  EXPECT_EQ(result.statistics[1].Products_sold, 1'000);
  EXPECT_EQ(result.sales_entries[0].Value, 0.0);
  EXPECT_EQ(result.sales_entries[0].Info, "0 products were sold in strores");
}

TEST(EconomyTest, AChosenCompanyWithoutStockStillCountsTheNeedAsDemand) {
  // A threshold below 0 lets the factor 0 of a sold-out company qualify.
  Population population = population_of(10, plain_customer(3, -1));
  const Economy_result result = population.simulate_economy(List<Company>{company(100, 0)}, index_factors(1));
  EXPECT_EQ(result.statistics[0].Product_demand, 30);
  EXPECT_EQ(result.statistics[0].Products_sold, 0);
}

TEST(EconomyTest, ACustomerWhoOwnsItsNeedRatesButBuysNothing) {
  Customer owner = plain_customer(2, 0);
  owner.Owned_products = List<Owned_product>{{0, 5}, {0, 5}};
  Population population = population_of(10, owner);
  const Economy_result result = population.simulate_economy(List<Company>{company(100, 100, 2)}, index_factors(1));
  EXPECT_FLOAT_EQ(result.statistics[0].Avr_decision_factor, 2.02f);
  EXPECT_EQ(result.statistics[0].Product_demand, 0);
  EXPECT_EQ(result.statistics[0].Products_sold, 0);
}

TEST(EconomyTest, AUnitOfDurabilityThreeWearsOutAtTheStartOfTheThirdMonthAfter) {
  Population population = population_of(1, plain_customer(1, 0));
  const List<Company> companies{company(100, 100, 1, 3)};
  const std::vector<std::int64_t> sold_by_month{1, 0, 0, 1, 0};
  const std::vector<std::int64_t> left_by_month{3, 2, 1, 3, 2};
  for (std::size_t month = 0; month < sold_by_month.size(); ++month) {
    const Economy_result result = population.simulate_economy(companies, index_factors(1));
    EXPECT_EQ(result.statistics[0].Products_sold, sold_by_month[month]) << "month " << month;
    EXPECT_EQ(population.customer(0).Owned_products, (List<Owned_product>{{0, left_by_month[month]}}));
  }
}

TEST(EconomyTest, SalesLineCutsThePriceToWholeMoney) {
  Population population = population_of(10, plain_customer(1, 0));
  const Economy_result result = population.simulate_economy(List<Company>{company(99.9f, 100)}, index_factors(1));
  ASSERT_EQ(result.sales_entries.size(), 1u);
  const FinanceReportEntry& entry = result.sales_entries[0];
  EXPECT_EQ(entry.Name, "Products sold in stores");
  EXPECT_EQ(entry.Group, group_value(Finance_entry_group::sales));
  EXPECT_EQ(entry.Info, "10 products were sold in strores");
  EXPECT_TRUE(entry.Cash_cost);
  EXPECT_EQ(entry.Value, 990.0);
}

TEST(EconomyTest, MarketAveragesAreThePlainMeanOfTheCompanies) {
  Population population = population_of(100, plain_customer(1, 0, 2));
  // Company 1 is far better and sells everything: the averages are still not weighted.
  const List<Company> companies{company(100, 1'000, 1), company(100, 1'000, 3)};
  const Economy_result result = population.simulate_economy(companies, index_factors(1));
  ASSERT_EQ(result.statistics.size(), 3u);
  EXPECT_EQ(result.statistics[0].Avr_quality_factor, 1.0f);
  EXPECT_EQ(result.statistics[1].Avr_quality_factor, 3.0f);
  EXPECT_EQ(result.statistics[2].Avr_quality_factor, 2.0f);
  EXPECT_EQ(result.statistics[2].Products_sold, 100);
  EXPECT_EQ(result.statistics[2].Product_demand, 100);
}

TEST(EconomyTest, PricesOfZeroKeepEveryFigureFinite) {
  for (const List<Company>& companies :
       {List<Company>{company(0, 100), company(100, 100)}, List<Company>{company(0, 100), company(0, 100)}}) {
    Population population = population_of(50, plain_customer(1, 0, 2));
    const Economy_result result = population.simulate_economy(companies, index_factors(1));
    ASSERT_TRUE(result.status);
    for (const Purchasing_statistics& s : result.statistics) {
      for (float value : averages(s)) EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_EQ(result.statistics[2].Products_sold, 50);
    EXPECT_EQ(result.sales_entries[0].Value, 0.0);
  }
  // Against a paid offer the free one has the whole price advantage: 10 times the preference.
  Population population = population_of(10, plain_customer(1, 0, 2));
  const Economy_result result =
      population.simulate_economy(List<Company>{company(0, 100), company(100, 100)}, index_factors(1));
  EXPECT_FLOAT_EQ(result.statistics[0].Avr_price_factor, 10.0f);
  EXPECT_EQ(result.statistics[0].Avr_bang_for_buck_factor, 0.0f);
  EXPECT_EQ(result.statistics[0].Products_sold, 10);
}

TEST(EconomyTest, NoCustomersOrNoCompanies) {
  Population nobody;
  const Economy_result empty = nobody.simulate_economy(List<Company>{company(100, 10)}, index_factors(1));
  ASSERT_TRUE(empty.status);
  ASSERT_EQ(empty.statistics.size(), 2u);
  EXPECT_EQ(empty.statistics[0], Purchasing_statistics{});
  EXPECT_EQ(empty.sales_entries[0].Value, 0.0);

  Population population = population_of(5, plain_customer(1, 0, 0));
  const Economy_result none = population.simulate_economy(List<Company>::empty_list(), index_factors(1));
  ASSERT_TRUE(none.status);
  EXPECT_EQ(none.statistics, List<Purchasing_statistics>{Purchasing_statistics{}});
  EXPECT_TRUE(none.sales_entries.empty());
}

TEST(EconomyTest, TheStepTracesItsTime) {
  Population population = population_of(10, plain_customer(1, 0));
  testing::internal::CaptureStderr();
  const Economy_result result = population.simulate_economy(List<Company>{company(100, 10)}, index_factors(1));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(result.status);
  EXPECT_TRUE(testing::internal::RE::FullMatch(trace, "#### Time to calculate:  [0-9.]+(ns|µs|ms|s)\n")) << trace;
}

TEST(EconomyTest, DurationsAreWrittenWithUnitSuffixes) {
  using std::chrono::nanoseconds;
  struct Case {
    std::int64_t ns;
    const char* text;
  };
  for (const Case c : {Case{0, "0s"}, Case{850, "850ns"}, Case{12'500, "12.5µs"}, Case{350'200'000, "350.2ms"},
                       Case{1'234'567, "1.234567ms"}, Case{1'500'000'000, "1.5s"}, Case{62'500'000'000, "1m2.5s"},
                       Case{60'000'000'000, "1m0s"}, Case{3'603'000'000'000, "1h0m3s"}}) {
    EXPECT_EQ(duration_text(nanoseconds(c.ns)), c.text);
  }
}

}  // namespace
}  // namespace kavro
