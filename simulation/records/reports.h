// The report records: a company's monthly Report and the statistics it holds.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/finance.h"

namespace kavro {

// Statistics of one employee group after the month's personnel phase; pay is the yearly salary
// and the spreads are population standard deviations.
struct Personelle_sub_report {
  float Number_of_employees = 0;     ///< employees in the group
  float Number_of_hires = 0;         ///< hires of the month
  float Avg_pay = 0;                 ///< mean pay
  float Minimum_pay = 0;             ///< lowest pay
  float Maximum_pay = 0;             ///< highest pay
  float Standard_dev_pay = 0;        ///< spread of pay
  float Minimum_skill = 0;           ///< lowest skill
  float Maximum_skill = 0;           ///< highest skill
  float Avg_skill = 0;               ///< mean skill
  float Standard_dev_skill = 0;      ///< spread of skill
  float avg_productivity = 0;        ///< internal; never travels
  float minimum_productivity = 0;    ///< internal; never travels
  float maximum_productivity = 0;    ///< internal; never travels
  std::int64_t number_left = 0;      ///< internal: employees who left by turnover this month
  std::int64_t number_laid_off = 0;  ///< internal: employees laid off this month

  static constexpr auto fields() {
    using R = Personelle_sub_report;
    return std::tuple{Field{"Number_of_employees", &R::Number_of_employees},
                      Field{"Number_of_hires", &R::Number_of_hires},
                      Field{"Avg_pay", &R::Avg_pay},
                      Field{"Minimum_pay", &R::Minimum_pay},
                      Field{"Maximum_pay", &R::Maximum_pay},
                      Field{"Standard_dev_pay", &R::Standard_dev_pay},
                      Field{"Minimum_skill", &R::Minimum_skill},
                      Field{"Maximum_skill", &R::Maximum_skill},
                      Field{"Avg_skill", &R::Avg_skill},
                      Field{"Standard_dev_skill", &R::Standard_dev_skill}};
  }
  // Kept by saves, never sent to the page.
  static constexpr auto internal_fields() {
    using R = Personelle_sub_report;
    return std::tuple{Field{"avg_productivity", &R::avg_productivity},
                      Field{"minimum_productivity", &R::minimum_productivity},
                      Field{"maximum_productivity", &R::maximum_productivity}, Field{"number_left", &R::number_left},
                      Field{"number_laid_off", &R::number_laid_off}};
  }
  friend bool operator==(const Personelle_sub_report&, const Personelle_sub_report&) = default;
};

// Statistics of the three employee groups.
struct Personelle_report {
  Personelle_sub_report General;     ///< all employees
  Personelle_sub_report Marketing;   ///< marketing employees
  Personelle_sub_report Production;  ///< production employees

  static constexpr auto fields() {
    using R = Personelle_report;
    return std::tuple{Field{"General", &R::General}, Field{"Marketing", &R::Marketing},
                      Field{"Production", &R::Production}};
  }
  friend bool operator==(const Personelle_report&, const Personelle_report&) = default;
};

// The month's production figures.
struct Production_report {
  std::int64_t Machines_purchased = 0;  ///< machines bought this month
  std::int64_t Machines_sold = 0;       ///< machines sold this month
  std::int64_t Worker_surplus = 0;      ///< employees without a machine, or (negative) workers missing
  float Avg_machine_productivity = 0;   ///< units produced per machine
  std::int64_t Products_produced = 0;   ///< base plus bonus production
  std::int64_t Base_production = 0;     ///< units due to capacity and working hours
  std::int64_t Bonus_production = 0;    ///< extra units due to skill and motivation; may be negative
  float Material_used = 0;              ///< units of material used
  float Energy_used = 0;                ///< units of energy used
  std::int64_t Warehouses_bought = 0;   ///< the month's warehouse decision (negative for sales)
  std::int64_t Products_aged = 0;       ///< unsold units of the month before lost to ageing

  static constexpr auto fields() {
    using R = Production_report;
    return std::tuple{Field{"Machines_purchased", &R::Machines_purchased},
                      Field{"Machines_sold", &R::Machines_sold},
                      Field{"Worker_surplus", &R::Worker_surplus},
                      Field{"Avg_machine_productivity", &R::Avg_machine_productivity},
                      Field{"Products_produced", &R::Products_produced},
                      Field{"Base_production", &R::Base_production},
                      Field{"Bonus_production", &R::Bonus_production},
                      Field{"Material_used", &R::Material_used},
                      Field{"Energy_used", &R::Energy_used},
                      Field{"Warehouses_bought", &R::Warehouses_bought},
                      Field{"Products_aged", &R::Products_aged}};
  }
  friend bool operator==(const Production_report&, const Production_report&) = default;
};

// The eight purchase averages that the market's statistics and the sales statistics share,
// as fields of record R.
template <class R>
constexpr auto purchase_average_fields() {
  return std::tuple{Field{"Avr_decision_factor", &R::Avr_decision_factor},
                    Field{"Avr_purchasing_threshold", &R::Avr_purchasing_threshold},
                    Field{"Avr_quality_factor", &R::Avr_quality_factor},
                    Field{"Avr_durability_factor", &R::Avr_durability_factor},
                    Field{"Avr_ecology_factor", &R::Avr_ecology_factor},
                    Field{"Avr_price_factor", &R::Avr_price_factor},
                    Field{"Avr_coolness_factor", &R::Avr_coolness_factor},
                    Field{"Avr_bang_for_buck_factor", &R::Avr_bang_for_buck_factor}};
}

// Sales figures of one company, or of the whole market.
struct Sales_statistics {
  std::int64_t Products_sold = 0;                 ///< units sold this month
  std::int64_t Difference_to_previous_month = 0;  ///< units sold minus last month's
  std::int64_t Product_demand = 0;                ///< units wanted by the customers who chose it
  float Market_share = 0;                         ///< percentage of all units sold; 100 for the market
  float Avr_decision_factor = 0;                  ///< average decision factor
  float Avr_purchasing_threshold = 0;             ///< average purchasing threshold
  float Avr_quality_factor = 0;                   ///< average weighted quality
  float Avr_durability_factor = 0;                ///< average weighted durability
  float Avr_ecology_factor = 0;                   ///< average weighted ecology
  float Avr_price_factor = 0;                     ///< average price term
  float Avr_coolness_factor = 0;                  ///< average weighted coolness
  float Avr_bang_for_buck_factor = 0;             ///< average quality-per-price term

  static constexpr auto fields() {
    using R = Sales_statistics;
    return std::tuple_cat(
        std::tuple{Field{"Products_sold", &R::Products_sold},
                   Field{"Difference_to_previous_month", &R::Difference_to_previous_month},
                   Field{"Product_demand", &R::Product_demand}, Field{"Market_share", &R::Market_share}},
        purchase_average_fields<R>());
  }
  friend bool operator==(const Sales_statistics&, const Sales_statistics&) = default;
};

// What the market step returns per company (and once for the whole market); internal.
struct Purchasing_statistics {
  std::int64_t Product_number = 0;                ///< left 0
  std::int64_t Products_sold = 0;                 ///< units sold
  std::int64_t Difference_to_previous_month = 0;  ///< left 0
  std::int64_t Product_demand = 0;                ///< units wanted by the customers who chose it
  float Avr_decision_factor = 0;                  ///< average decision factor
  float Avr_purchasing_threshold = 0;             ///< average purchasing threshold
  float Avr_quality_factor = 0;                   ///< average weighted quality
  float Avr_durability_factor = 0;                ///< average weighted durability
  float Avr_ecology_factor = 0;                   ///< average weighted ecology
  float Avr_price_factor = 0;                     ///< average price term
  float Avr_coolness_factor = 0;                  ///< average weighted coolness
  float Avr_bang_for_buck_factor = 0;             ///< average quality-per-price term

  static constexpr auto fields() {
    using R = Purchasing_statistics;
    return std::tuple_cat(
        std::tuple{Field{"Product_number", &R::Product_number}, Field{"Products_sold", &R::Products_sold},
                   Field{"Difference_to_previous_month", &R::Difference_to_previous_month},
                   Field{"Product_demand", &R::Product_demand}},
        purchase_average_fields<R>());
  }
  friend bool operator==(const Purchasing_statistics&, const Purchasing_statistics&) = default;
};

// The product's figures in a report.
struct Product_statistics {
  float Quality = 0;           ///< the product's Quality_factor
  std::int64_t Durabilty = 0;  ///< months a sold unit lasts
  float Coolness = 0;          ///< the product's coolness
  float Ecology = 0;           ///< the product's ecology

  static constexpr auto fields() {
    using R = Product_statistics;
    return std::tuple{Field{"Quality", &R::Quality}, Field{"Durabilty", &R::Durabilty}, Field{"Coolness", &R::Coolness},
                      Field{"Ecology", &R::Ecology}};
  }
  friend bool operator==(const Product_statistics&, const Product_statistics&) = default;
};

// Marketing figures in a report.
struct Marketing_statistics {
  Product_statistics Product;  ///< the product
  double Price = 0;            ///< the offer's price
  double Bang_for_buck = 0;    ///< not filled; stays 0
  double Promotion = 0;        ///< the month's marketing investment

  static constexpr auto fields() {
    using R = Marketing_statistics;
    return std::tuple{Field{"Product", &R::Product}, Field{"Price", &R::Price},
                      Field{"Bang_for_buck", &R::Bang_for_buck}, Field{"Promotion", &R::Promotion}};
  }
  friend bool operator==(const Marketing_statistics&, const Marketing_statistics&) = default;
};

// The month's product, sales and marketing figures.
struct Sales_report {
  ::kavro::Product_statistics Product_statistics;      ///< the product as sold this month
  ::kavro::Sales_statistics Company_sales_statistics;  ///< the company's sales
  ::kavro::Marketing_statistics Marketing_statistics;  ///< product, price and promotion

  static constexpr auto fields() {
    using R = Sales_report;
    return std::tuple{Field{"Product_statistics", &R::Product_statistics},
                      Field{"Company_sales_statistics", &R::Company_sales_statistics},
                      Field{"Marketing_statistics", &R::Marketing_statistics}};
  }
  friend bool operator==(const Sales_report&, const Sales_report&) = default;
};

// A company's report on one month, opened at the start of the company's month.
struct Report {
  std::int64_t Month = 0;                        ///< the month reported on (its index in Reports)
  ::kavro::Financial_Report Financial_Report;    ///< the month's income and expense summary
  ::kavro::Balance_sheet Balance_sheet;          ///< ledger lines, assets and liabilities
  ::kavro::Personelle_report Personelle_report;  ///< employee statistics after the personnel phase
  ::kavro::Production_report Production_report;  ///< production figures
  ::kavro::Sales_report Sales_report;            ///< product, sales and marketing figures
  double closing_balance = 0;                    ///< internal: the company's cash once the books closed
  std::int64_t closing_stock = 0;                ///< internal: units in stock once the books closed

  static constexpr auto fields() {
    using R = Report;
    return std::tuple{Field{"Month", &R::Month},
                      Field{"Financial_Report", &R::Financial_Report},
                      Field{"Balance_sheet", &R::Balance_sheet},
                      Field{"Personelle_report", &R::Personelle_report},
                      Field{"Production_report", &R::Production_report},
                      Field{"Sales_report", &R::Sales_report}};
  }
  // Kept by saves, never sent to the page.
  static constexpr auto internal_fields() {
    using R = Report;
    return std::tuple{Field{"closing_balance", &R::closing_balance}, Field{"closing_stock", &R::closing_stock}};
  }
  friend bool operator==(const Report&, const Report&) = default;
};

}  // namespace kavro
