// The ranges a rival's decisions keep, checked by the strategy tests and the service tests alike.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "simulation/records/decisions.h"
#include "simulation/rivals/strategy.h"

namespace kavro::testing_rivals {

// What the company holds when it decides, as far as the ranges depend on it.
struct Holdings {
  double cash = 0;
  std::int64_t machines = 0;
  float production_minimum_wage = 0;
  float marketing_minimum_wage = 0;
};

// Adds a failure naming every decision outside the ranges the month accepts and the rivals keep.
inline void expect_within_ranges(const Decisionsold& d, const Holdings& held, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_GT(d.Working_hours_for_production, 0);
  EXPECT_LE(d.Working_hours_for_production, 12);
  EXPECT_GT(d.Working_hours_for_marketing, 0);
  EXPECT_LE(d.Working_hours_for_marketing, 12);
  EXPECT_EQ(d.Selling_of_machines, 0);
  EXPECT_GE(d.Purchase_of_machines, 0);
  EXPECT_LE(d.Purchase_of_machines, 2);
  EXPECT_EQ(d.Purchase_of_warehouses, 0);
  EXPECT_GE(d.New_hires_in_production, 0);
  EXPECT_LE(d.New_hires_in_production, rival_most_production_hires);
  EXPECT_GE(d.New_hires_in_marketing, 0);
  EXPECT_LE(d.New_hires_in_marketing, rival_most_marketing_hires);
  EXPECT_GE(d.Base_pay_for_production, held.production_minimum_wage);
  EXPECT_GE(d.Base_pay_for_marketing, held.marketing_minimum_wage);
  EXPECT_GE(d.Raise_for_production_personelle, 0);
  EXPECT_LE(d.Raise_for_production_personelle, rival_most_raise);
  EXPECT_GE(d.Raise_for_marketing_personelle, 0);
  EXPECT_LE(d.Raise_for_marketing_personelle, rival_most_raise);
  EXPECT_GE(d.Severance_for_production_personelle, 0);
  EXPECT_GE(d.Severance_for_marketing_personelle, 0);
  EXPECT_EQ(d.Investment_in_production_training, 0);
  EXPECT_EQ(d.Investment_in_marketing_training, 0);
  EXPECT_EQ(d.Increase_of_loans, 0);
  EXPECT_GE(d.Material_quality, 1);
  EXPECT_LE(d.Material_quality, 2);
  EXPECT_GE(d.Percentage_of_ecological_energy, 0);
  EXPECT_LE(d.Percentage_of_ecological_energy, 100);
  EXPECT_TRUE(std::isfinite(d.Selling_price));
  EXPECT_GE(d.Selling_price, rival_lowest_price);
  const float budgets[] = {d.Marketing, d.Quality_development_investment, d.Ecological_production_investment,
                           d.Durability_development_investment};
  double spending = 0;
  for (const float budget : budgets) {
    EXPECT_TRUE(std::isfinite(budget));
    EXPECT_GE(budget, 0);
    spending += budget;
  }
  // Float rounding of each budget may add a little.
  EXPECT_LE(spending, rival_most_spending_share * std::max(held.cash, 0.0) * 1.0001 + 1);
  EXPECT_GE(d.Sales_projection, 0);
  EXPECT_GE(d.Production_target, 0);
}

}  // namespace kavro::testing_rivals
