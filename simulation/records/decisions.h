// The decision records: the flat monthly Decisionsold and the page's nested Decisions.
#pragma once

#include <cstdint>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/employee.h"
#include "simulation/records/equipment.h"
#include "simulation/records/list.h"

namespace kavro {

// A company's decisions for one month, in the flat form the simulation uses.
struct Decisionsold {
  std::int64_t Sales_projection = 0;              ///< sales forecast in units; history only
  float Selling_price = 0;                        ///< asked unit price; history only
  float Marketing = 0;                            ///< money spent on marketing
  float Quality_development_investment = 0;       ///< money spent on quality development
  float Ecological_production_investment = 0;     ///< money spent on ecology development
  float Durability_development_investment = 0;    ///< money spent on durability development
  std::int64_t Production_target = 0;             ///< production goal in units; history only
  std::int64_t Purchase_of_machines = 0;          ///< machines to buy
  std::int64_t Selling_of_machines = 0;           ///< machines to sell
  float Material_quality = 0;                     ///< quality of the material used
  float Percentage_of_ecological_energy = 0;      ///< share of ecological energy, in percent
  std::int64_t Purchase_of_warehouses = 0;        ///< warehouses to buy (positive) or sell (negative)
  std::int64_t New_hires_in_production = 0;       ///< production hires (positive) or layoffs (negative)
  std::int64_t New_hires_in_marketing = 0;        ///< marketing hires (positive) or layoffs (negative)
  float Base_pay_for_production = 0;              ///< yearly salary of new production hires
  float Base_pay_for_marketing = 0;               ///< yearly salary of new marketing hires
  float Raise_for_production_personelle = 0;      ///< this month's raise of production salaries, a fraction
  float Raise_for_marketing_personelle = 0;       ///< this month's raise of marketing salaries, a fraction
  float Severance_for_production_personelle = 0;  ///< paid per production employee laid off
  float Severance_for_marketing_personelle = 0;   ///< paid per marketing employee laid off
  float Working_hours_for_production = 0;         ///< daily hours of production employees; above 0
  float Working_hours_for_marketing = 0;          ///< daily hours of marketing employees; above 0
  float Investment_in_production_training = 0;    ///< training budget of the production group
  float Investment_in_marketing_training = 0;     ///< training budget of the marketing group
  float Increase_of_loans = 0;                    ///< new bank loan (positive) or repayment (negative)
  float Dividends = 0;                            ///< not used by any phase

  static constexpr auto fields() {
    using R = Decisionsold;
    return std::tuple{Field{"Sales_projection", &R::Sales_projection},
                      Field{"Selling_price", &R::Selling_price},
                      Field{"Marketing", &R::Marketing},
                      Field{"Quality_development_investment", &R::Quality_development_investment},
                      Field{"Ecological_production_investment", &R::Ecological_production_investment},
                      Field{"Durability_development_investment", &R::Durability_development_investment},
                      Field{"Production_target", &R::Production_target},
                      Field{"Purchase_of_machines", &R::Purchase_of_machines},
                      Field{"Selling_of_machines", &R::Selling_of_machines},
                      Field{"Material_quality", &R::Material_quality},
                      Field{"Percentage_of_ecological_energy", &R::Percentage_of_ecological_energy},
                      Field{"Purchase_of_warehouses", &R::Purchase_of_warehouses},
                      Field{"New_hires_in_production", &R::New_hires_in_production},
                      Field{"New_hires_in_marketing", &R::New_hires_in_marketing},
                      Field{"Base_pay_for_production", &R::Base_pay_for_production},
                      Field{"Base_pay_for_marketing", &R::Base_pay_for_marketing},
                      Field{"Raise_for_production_personelle", &R::Raise_for_production_personelle},
                      Field{"Raise_for_marketing_personelle", &R::Raise_for_marketing_personelle},
                      Field{"Severance_for_production_personelle", &R::Severance_for_production_personelle},
                      Field{"Severance_for_marketing_personelle", &R::Severance_for_marketing_personelle},
                      Field{"Working_hours_for_production", &R::Working_hours_for_production},
                      Field{"Working_hours_for_marketing", &R::Working_hours_for_marketing},
                      Field{"Investment_in_production_training", &R::Investment_in_production_training},
                      Field{"Investment_in_marketing_training", &R::Investment_in_marketing_training},
                      Field{"Increase_of_loans", &R::Increase_of_loans},
                      Field{"Dividends", &R::Dividends}};
  }
  friend bool operator==(const Decisionsold&, const Decisionsold&) = default;
};

// A decision about one employee, as the page holds it in Decisions.
struct Employee_action {
  ::kavro::Employee Employee;       ///< the employee concerned
  std::int64_t Extra_training = 0;  ///< extra training for the employee
  float Pay = 0;                    ///< the employee's pay
  float Bonus = 0;                  ///< the employee's bonus
  std::int64_t status = 0;          ///< internal; never travels

  static constexpr auto fields() {
    using R = Employee_action;
    return std::tuple{Field{"Employee", &R::Employee}, Field{"Extra_training", &R::Extra_training},
                      Field{"Pay", &R::Pay}, Field{"Bonus", &R::Bonus}};
  }
  friend bool operator==(const Employee_action&, const Employee_action&) = default;
};

// The page's nested working form of a month's decisions; no simulation phase reads it.
struct Decisions {
  // The sales forecast.
  struct Predictions_part {
    std::int64_t Sales_prediction = 0;  ///< forecast of units sold
    static constexpr auto fields() {
      return std::tuple{Field{"Sales_prediction", &Predictions_part::Sales_prediction}};
    }
    friend bool operator==(const Predictions_part&, const Predictions_part&) = default;
  };
  // Finance decisions; only internal fields so far, so it travels as an empty object.
  struct Finances_part {
    double set_bank_loan = 0;  ///< internal; never travels
    static constexpr auto fields() { return std::tuple{}; }
    friend bool operator==(const Finances_part&, const Finances_part&) = default;
  };
  // The materials of the product.
  struct Materials_part {
    float Quality = 0;           ///< material quality
    float Ecology = 0;           ///< material ecology
    float Ethical_sourcing = 0;  ///< ethical sourcing
    static constexpr auto fields() {
      using R = Materials_part;
      return std::tuple{Field{"Quality", &R::Quality}, Field{"Ecology", &R::Ecology},
                        Field{"Ethical_sourcing", &R::Ethical_sourcing}};
    }
    friend bool operator==(const Materials_part&, const Materials_part&) = default;
  };
  // How the product is manufactured.
  struct Manufacturing_part {
    float Quality = 0;              ///< manufacturing quality
    float Durability = 0;           ///< durability
    float Ecological_energy = 0;    ///< share of ecological energy
    float Material_efficiency = 0;  ///< material efficiency
    static constexpr auto fields() {
      using R = Manufacturing_part;
      return std::tuple{Field{"Quality", &R::Quality}, Field{"Durability", &R::Durability},
                        Field{"Ecological_energy", &R::Ecological_energy},
                        Field{"Material_efficiency", &R::Material_efficiency}};
    }
    friend bool operator==(const Manufacturing_part&, const Manufacturing_part&) = default;
  };
  // The product: materials and manufacturing.
  struct Product_part {
    Materials_part Materials;          ///< the materials
    Manufacturing_part Manufacturing;  ///< the manufacturing
    static constexpr auto fields() {
      return std::tuple{Field{"Materials", &Product_part::Materials},
                        Field{"Manufacturing", &Product_part::Manufacturing}};
    }
    friend bool operator==(const Product_part&, const Product_part&) = default;
  };
  // The promotion budget and its style.
  struct Promotion_part {
    double Quantity = 0;         ///< promotion budget
    float Style_quality = 0;     ///< weight on quality
    float Style_ecology = 0;     ///< weight on ecology
    float Style_ethics = 0;      ///< weight on ethics
    float Style_durability = 0;  ///< weight on durability
    static constexpr auto fields() {
      using R = Promotion_part;
      return std::tuple{Field{"Quantity", &R::Quantity}, Field{"Style_quality", &R::Style_quality},
                        Field{"Style_ecology", &R::Style_ecology}, Field{"Style_ethics", &R::Style_ethics},
                        Field{"Style_durability", &R::Style_durability}};
    }
    friend bool operator==(const Promotion_part&, const Promotion_part&) = default;
  };
  // Price, product and promotion.
  struct Marketing_part {
    float Price = 0;           ///< unit price
    Product_part Product;      ///< the product
    Promotion_part Promotion;  ///< the promotion
    static constexpr auto fields() {
      using R = Marketing_part;
      return std::tuple{Field{"Price", &R::Price}, Field{"Product", &R::Product}, Field{"Promotion", &R::Promotion}};
    }
    friend bool operator==(const Marketing_part&, const Marketing_part&) = default;
  };
  // Decisions about single employees.
  struct Employees_part {
    List<Employee_action> Production_actions;  ///< actions on production employees
    List<Employee_action> Marketing_actions;   ///< actions on marketing employees
    static constexpr auto fields() {
      return std::tuple{Field{"Production_actions", &Employees_part::Production_actions},
                        Field{"Marketing_actions", &Employees_part::Marketing_actions}};
    }
    friend bool operator==(const Employees_part&, const Employees_part&) = default;
  };
  // The production goal, machines and warehouses.
  struct Production_part {
    std::int64_t Production_goal = 0;  ///< production goal in units
    List<Machine> Machines;            ///< the machines
    List<Warehouse> Logistics;         ///< the warehouses
    static constexpr auto fields() {
      using R = Production_part;
      return std::tuple{Field{"Production_goal", &R::Production_goal}, Field{"Machines", &R::Machines},
                        Field{"Logistics", &R::Logistics}};
    }
    friend bool operator==(const Production_part&, const Production_part&) = default;
  };

  Predictions_part Predictions;  ///< the sales forecast
  Finances_part Finances;        ///< finance decisions
  Marketing_part Marketing;      ///< price, product and promotion
  Employees_part Employees;      ///< employee actions
  Production_part Production;    ///< production goal, machines and warehouses

  static constexpr auto fields() {
    using R = Decisions;
    return std::tuple{Field{"Predictions", &R::Predictions}, Field{"Finances", &R::Finances},
                      Field{"Marketing", &R::Marketing}, Field{"Employees", &R::Employees},
                      Field{"Production", &R::Production}};
  }
  friend bool operator==(const Decisions&, const Decisions&) = default;
};

}  // namespace kavro
