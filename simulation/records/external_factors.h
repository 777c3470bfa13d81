// External_factors: the macro-economic parameters of a month.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/equipment.h"

namespace kavro {

// The macro-economic parameters of the month being run or last run.
struct External_factors {
  std::int64_t Month = 0;               ///< month being run or last run
  float Inflation = 0;                  ///< not used by any phase
  float Intrest_rate = 0;               ///< monthly interest on bank loans
  float Bridge_loans_intrest_rate = 0;  ///< monthly interest on bridge loans
  float Economic_situation_index = 0;   ///< multiplies every decision factor; must be above 0
  float Tax_rate = 0;                   ///< share of a positive operating profit paid as taxes
  float Turnover = 0;                   ///< share of each employee group that leaves every month
  float Production_minimum_wage = 0;    ///< yearly minimum wage of production employees
  float Marketing_minimum_wage = 0;     ///< yearly minimum wage of marketing employees
  Machine Machine_on_offer;             ///< the machine each purchase buys; its Value is the price
  float External_storage_price = 0;     ///< price per unit stored outside own warehouses
  float Energy_price = 0;               ///< price per unit of energy
  float Material_price = 0;             ///< price per unit of material
  float Machine_depreciation_rate = 0;  ///< share of every machine's value written off each month
  float Price_level = 0;                ///< price level customers remembered last month; 0 none

  static constexpr auto fields() {
    using R = External_factors;
    return std::tuple{Field{"Month", &R::Month},
                      Field{"Inflation", &R::Inflation},
                      Field{"Intrest_rate", &R::Intrest_rate},
                      Field{"Bridge_loans_intrest_rate", &R::Bridge_loans_intrest_rate},
                      Field{"Economic_situation_index", &R::Economic_situation_index},
                      Field{"Tax_rate", &R::Tax_rate},
                      Field{"Turnover", &R::Turnover},
                      Field{"Production_minimum_wage", &R::Production_minimum_wage},
                      Field{"Marketing_minimum_wage", &R::Marketing_minimum_wage},
                      Field{"Machine_on_offer", &R::Machine_on_offer},
                      Field{"External_storage_price", &R::External_storage_price},
                      Field{"Energy_price", &R::Energy_price},
                      Field{"Material_price", &R::Material_price},
                      Field{"Machine_depreciation_rate", &R::Machine_depreciation_rate},
                      Field{"Price_level", &R::Price_level}};
  }
  friend bool operator==(const External_factors&, const External_factors&) = default;
};

}  // namespace kavro
