// The records the game service composes for the page: a company's state, its history month by
// month, the forecast of the coming month and the messages of the game.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/equipment.h"
#include "simulation/records/finance.h"
#include "simulation/records/list.h"
#include "simulation/records/product.h"

namespace kavro {

// One employee group as it stands now; the averages are 0 for a group without anybody.
struct Staff_group {
  std::int64_t Head_count = 0;  ///< employees in the group
  float Avg_skill = 0;          ///< mean skill
  float Avg_motivation = 0;     ///< mean motivation (1 for a new hire)
  float Avg_pay = 0;            ///< mean yearly salary
  float Avg_working_hours = 0;  ///< mean daily hours
  float Minimum_wage = 0;       ///< the group's yearly minimum wage

  static constexpr auto fields() {
    using R = Staff_group;
    return std::tuple{Field{"Head_count", &R::Head_count},
                      Field{"Avg_skill", &R::Avg_skill},
                      Field{"Avg_motivation", &R::Avg_motivation},
                      Field{"Avg_pay", &R::Avg_pay},
                      Field{"Avg_working_hours", &R::Avg_working_hours},
                      Field{"Minimum_wage", &R::Minimum_wage}};
  }
  friend bool operator==(const Staff_group&, const Staff_group&) = default;
};

// Everything the page shows of one company between months, read in one call.
struct Company_state {
  std::int64_t Step = 0;                 ///< the last month run; -1 before the first
  std::string Name;                      ///< the company's name
  double Balance = 0;                    ///< money in the bank
  std::int64_t Items_in_storage = 0;     ///< finished units in stock
  float Price = 0;                       ///< the offer's unit price
  float Marketing_strength = 0;          ///< the offer's marketing strength of the last month
  std::int64_t Production_capacity = 0;  ///< units the owned machines make a month at 8 hours
  std::int64_t Workers_required = 0;     ///< production employees the owned machines ask for
  std::int64_t Storage_capacity = 0;     ///< units the own warehouses hold
  List<Machine> Machines;                ///< the owned machines, with their book values
  List<Warehouse> Warehouses;            ///< the own warehouses
  Machine Machine_on_offer;              ///< what one machine purchase buys; Value is its price
  Staff_group Production_staff;          ///< the production employees
  Staff_group Marketing_staff;           ///< the marketing employees
  double Bank_loan = 0;                  ///< bank loans still owed
  float Intrest_rate = 0;                ///< monthly interest on bank loans
  double Bridge_loan = 0;                ///< bridge loans still owed
  float Bridge_loans_intrest_rate = 0;   ///< monthly interest on bridge loans
  List<FinanceReportEntry> Loans;        ///< every loan still owed, as the last balance sheet lists it
  double Credit_limit = 0;               ///< debts past this make the company bankrupt; 0 for none
  ::kavro::Product Product;              ///< the product with its current factors

  static constexpr auto fields() {
    using R = Company_state;
    return std::tuple{Field{"Step", &R::Step},
                      Field{"Name", &R::Name},
                      Field{"Balance", &R::Balance},
                      Field{"Items_in_storage", &R::Items_in_storage},
                      Field{"Price", &R::Price},
                      Field{"Marketing_strength", &R::Marketing_strength},
                      Field{"Production_capacity", &R::Production_capacity},
                      Field{"Workers_required", &R::Workers_required},
                      Field{"Storage_capacity", &R::Storage_capacity},
                      Field{"Machines", &R::Machines},
                      Field{"Warehouses", &R::Warehouses},
                      Field{"Machine_on_offer", &R::Machine_on_offer},
                      Field{"Production_staff", &R::Production_staff},
                      Field{"Marketing_staff", &R::Marketing_staff},
                      Field{"Bank_loan", &R::Bank_loan},
                      Field{"Intrest_rate", &R::Intrest_rate},
                      Field{"Bridge_loan", &R::Bridge_loan},
                      Field{"Bridge_loans_intrest_rate", &R::Bridge_loans_intrest_rate},
                      Field{"Loans", &R::Loans},
                      Field{"Credit_limit", &R::Credit_limit},
                      Field{"Product", &R::Product}};
  }
  friend bool operator==(const Company_state&, const Company_state&) = default;
};

// A company's figures over every month run so far: element m of each list belongs to month m.
// Before the first month every list is empty ([]).
struct Company_history {
  List<std::int64_t> Step;                   ///< the month numbers, 0 up to the last month run
  List<double> Balance;                      ///< money in the bank at the month's end
  List<double> Revenue;                      ///< income from units sold
  List<double> Net_income;                   ///< the month's net profit
  List<std::int64_t> Units_sold;             ///< units sold
  List<float> Market_share;                  ///< percentage of all units sold in the market
  List<std::int64_t> Stock;                  ///< units in stock at the month's end
  List<std::int64_t> Units_produced;         ///< units made
  List<float> Quality;                       ///< the product's quality factor
  List<float> Ecology;                       ///< the product's ecology factor
  List<std::int64_t> Durability;             ///< months a sold unit lasts
  List<double> Quality_investment_total;     ///< quality development invested up to that month
  List<double> Ecology_investment_total;     ///< ecology development invested up to that month
  List<double> Durability_investment_total;  ///< durability development invested up to that month

  static constexpr auto fields() {
    using R = Company_history;
    return std::tuple{Field{"Step", &R::Step},
                      Field{"Balance", &R::Balance},
                      Field{"Revenue", &R::Revenue},
                      Field{"Net_income", &R::Net_income},
                      Field{"Units_sold", &R::Units_sold},
                      Field{"Market_share", &R::Market_share},
                      Field{"Stock", &R::Stock},
                      Field{"Units_produced", &R::Units_produced},
                      Field{"Quality", &R::Quality},
                      Field{"Ecology", &R::Ecology},
                      Field{"Durability", &R::Durability},
                      Field{"Quality_investment_total", &R::Quality_investment_total},
                      Field{"Ecology_investment_total", &R::Ecology_investment_total},
                      Field{"Durability_investment_total", &R::Durability_investment_total}};
  }
  friend bool operator==(const Company_history&, const Company_history&) = default;
};

// The coming month as it would end with the given decisions: an estimate, since the market's
// random draws (and the staff's turnover) of the real month differ.
struct Forecast {
  std::int64_t Step = 0;                       ///< the month forecast (the game's Step + 1)
  ::kavro::Financial_Report Financial_Report;  ///< the month's income and expense summary
  List<FinanceReportEntry> Invoice_log;        ///< the month's ledger lines, in booking order
  std::int64_t Units_produced = 0;             ///< units made
  std::int64_t Units_sold = 0;                 ///< units sold
  float Market_share = 0;                      ///< percentage of all units sold
  double Balance_after = 0;                    ///< money in the bank at the month's end
  std::int64_t Stock_after = 0;                ///< units in stock at the month's end

  static constexpr auto fields() {
    using R = Forecast;
    return std::tuple{Field{"Step", &R::Step},
                      Field{"Financial_Report", &R::Financial_Report},
                      Field{"Invoice_log", &R::Invoice_log},
                      Field{"Units_produced", &R::Units_produced},
                      Field{"Units_sold", &R::Units_sold},
                      Field{"Market_share", &R::Market_share},
                      Field{"Balance_after", &R::Balance_after},
                      Field{"Stock_after", &R::Stock_after}};
  }
  friend bool operator==(const Forecast&, const Forecast&) = default;
};

// One message for the player about a month: a digest ("info") or something not to miss
// ("warning").
struct Message {
  std::int64_t Step = 0;  ///< the month it is about
  std::string Severity;   ///< "info" or "warning"
  std::string Text;       ///< what the player reads

  static constexpr auto fields() {
    using R = Message;
    return std::tuple{Field{"Step", &R::Step}, Field{"Severity", &R::Severity}, Field{"Text", &R::Text}};
  }
  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace kavro
