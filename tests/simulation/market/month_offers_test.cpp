// The month's offers as the market sees them: stock on sale, the average price, promotion.
#include "simulation/market/month_offers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "simulation/market/economy.h"

namespace kavro {
namespace {

struct Seller {
  float price;
  std::int64_t stock;
  bool bankrupt;
};

List<Company> companies_of(const std::vector<Seller>& sellers) {
  List<Company> companies;
  for (const Seller& seller : sellers) {
    Company company;
    company.Offer.Price = seller.price;
    company.Items_in_storage = seller.stock;
    company.Bankrupt = seller.bankrupt;
    companies.push_back(company);
  }
  return companies;
}

TEST(MonthOffers, ABankruptCompanySellsNothingAndLeavesTheAveragePrice) {
  struct Case {
    std::vector<Seller> sellers;
    std::vector<std::int64_t> stock;
    float average_price;
  };
  const Case cases[] = {
      {{{100, 50, false}, {400, 70, true}, {300, 10, false}}, {50, 0, 10}, 200},
      // With nobody left in the market the average is over every offer, so it stays a price.
      {{{100, 50, true}, {200, 70, true}}, {0, 0}, 150},
  };
  for (const Case& c : cases) {
    const Month_offers month = month_offers(companies_of(c.sellers), 0, Rules{});
    ASSERT_EQ(month.offers.size(), c.sellers.size());  // still indexed like the companies
    EXPECT_EQ(month.offers[1].Price, c.sellers[1].price);
    EXPECT_EQ(month.stock, c.stock);
    EXPECT_FLOAT_EQ(month.average_price, c.average_price);
  }
}

TEST(MonthOffers, PromotionAddsItsAppealToCoolnessOnlyUnderRulesThatGiveIt) {
  List<Company> companies = companies_of({{100, 5, false}});
  companies[0].Offer.Product.Coolness_factor = 1.5f;
  companies[0].Offer.Marketing_strength = 2'000'000;
  Rules promoting;
  promoting.Promotion_appeal = 0.5f;
  const float appeal = promotion_appeal(2'000'000, promoting);
  ASSERT_GT(appeal, 0);
  EXPECT_FLOAT_EQ(month_offers(companies, 0, promoting).offers[0].Product.Coolness_factor, 1.5f + appeal);
  EXPECT_EQ(month_offers(companies, 0, Rules{}).offers[0].Product.Coolness_factor, 1.5f);
}

TEST(MonthOffers, CustomersWithAPriceToleranceCompareWithTheMonthsAverage) {
  Rules tolerant;
  tolerant.Price_tolerance = 0.25f;
  const Month_offers month = month_offers(companies_of({{100, 5, false}, {300, 5, false}}), 0, tolerant);
  EXPECT_FLOAT_EQ(month.pay.price_level, 200);
  EXPECT_EQ(month.pay.tolerance, 0.25f);
  EXPECT_EQ(month.pay.worth_elasticity, tolerant.Worth_elasticity);
  // Without a tolerance customers pay any price and compare with nothing.
  EXPECT_EQ(month_offers(companies_of({{100, 5, false}}), 0, Rules{}).pay.price_level, 0);
}

}  // namespace
}  // namespace kavro
