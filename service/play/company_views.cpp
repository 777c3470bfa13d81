// A company's current state and its history month by month, composed for the page.
#include "service/play/company_views.h"

#include <tuple>

namespace kavro {
namespace {

// Sums in double and narrows to float only once the averages are formed. Without staff it returns
// early with the head count of 0 and the minimum wage filled in, since dividing by n would then be
// 0 / 0. Salaries of 3000 and 4000 give an Avg_pay of 3500.
Staff_group staff_group(const List<Employee>& employees, float minimum_wage) {
  Staff_group group;
  group.Head_count = static_cast<std::int64_t>(employees.size());
  group.Minimum_wage = minimum_wage;
  if (employees.empty()) return group;
  double skill = 0;
  double motivation = 0;
  double pay = 0;
  double hours = 0;
  for (const Employee& e : employees) {
    skill += e.Skill;
    motivation += e.Motivation;
    pay += e.Salary;
    hours += e.Working_hours;
  }
  const auto n = static_cast<double>(employees.size());
  group.Avg_skill = static_cast<float>(skill / n);
  group.Avg_motivation = static_cast<float>(motivation / n);
  group.Avg_pay = static_cast<float>(pay / n);
  group.Avg_working_hours = static_cast<float>(hours / n);
  return group;
}

// company_state counts every line accepted here that is not in the loans group as a bridge loan,
// so a further group added to this test would need its own case there.
bool is_loan(const FinanceReportEntry& entry) {
  return entry.Group == group_value(Finance_entry_group::loans) ||
         entry.Group == group_value(Finance_entry_group::bridge_loans);
}

}  // namespace

// Adds up only the invoice lines in the sales group; a month without such lines gives 0.
double sales_revenue(const Report& report) {
  double revenue = 0;
  for (const FinanceReportEntry& line : report.Balance_sheet.Invoice_log) {
    if (line.Group == group_value(Finance_entry_group::sales)) revenue += line.Value;
  }
  return revenue;
}

// `company` indexes the list unchecked, so the caller must pass an existing company.
Company_state company_state(const Game_state& game, std::size_t company) {
  const Company& owner = game.Companies[company];
  const External_factors& factors = game.External_factors;
  Company_state state;
  state.Step = game.Step;
  state.Name = owner.Name;
  state.Balance = owner.Balance;
  state.Items_in_storage = owner.Items_in_storage;
  state.Price = owner.Offer.Price;
  state.Marketing_strength = owner.Offer.Marketing_strength;
  state.Machines = owner.Machines;
  state.Machines.reserve(0);  // an empty list still travels as []
  state.Warehouses = owner.Warehouses;
  state.Warehouses.reserve(0);
  // The totals cover every machine owned, whether or not there are workers to run it: two machines
  // needing 3 and 5 workers add 8 to Workers_required.
  for (const Machine& machine : owner.Machines) {
    state.Production_capacity += machine.Production_capacity;
    state.Workers_required += machine.Required_workers;
  }
  for (const Warehouse& warehouse : owner.Warehouses) state.Storage_capacity += warehouse.Capacity;
  state.Machine_on_offer = factors.Machine_on_offer;
  state.Production_staff = staff_group(owner.Production_personelle, factors.Production_minimum_wage);
  state.Marketing_staff = staff_group(owner.Marketing_personelle, factors.Marketing_minimum_wage);
  state.Intrest_rate = factors.Intrest_rate;
  state.Bridge_loans_intrest_rate = factors.Bridge_loans_intrest_rate;
  state.Loans = List<FinanceReportEntry>::empty_list();
  // Before the first month there is no last report to read, and the loan list stays empty.
  if (!owner.Reports.empty()) {
    // Loans are carried on the balance sheet from month to month; the last one lists what is owed.
    for (const FinanceReportEntry& line : owner.Reports.back().Balance_sheet.Liabilities) {
      if (!is_loan(line)) continue;
      // Each loan is listed and also added to one of two totals: lines of 50000 in loans and 8000
      // in bridge_loans add 50000 to Bank_loan and 8000 to Bridge_loan.
      state.Loans.push_back(line);
      (line.Group == group_value(Finance_entry_group::loans) ? state.Bank_loan : state.Bridge_loan) += line.Value;
    }
  }
  state.Credit_limit = game.Rules.Credit_limit;
  state.Product = owner.Offer.Product;
  return state;
}

// Each pass of the loop appends one value to every series it fills, so index m means the same
// report in all of them.
Company_history company_history(const Company& company) {
  Company_history history;
  // Unpacks the tuple from fields() and reserves room in each series it names. This only sets
  // memory aside: a new series still needs its own push_back in the loop.
  std::apply([&](const auto&... field) { ((history.*(field.member)).reserve(company.Reports.size()), ...); },
             Company_history::fields());
  // These running totals live outside the loop so that they carry over: investments of 100, 0 and
  // 50 are recorded as 100, 100 and 150.
  double quality_invested = 0;
  double ecology_invested = 0;
  double durability_invested = 0;
  for (std::size_t m = 0; m < company.Reports.size(); ++m) {
    const Report& report = company.Reports[m];
    const Sales_statistics& sales = report.Sales_report.Company_sales_statistics;
    const Product_statistics& product = report.Sales_report.Product_statistics;
    history.Step.push_back(report.Month);
    history.Balance.push_back(report.closing_balance);
    history.Revenue.push_back(sales_revenue(report));
    history.Net_income.push_back(report.Financial_Report.Net_Profit);
    history.Units_sold.push_back(sales.Products_sold);
    history.Market_share.push_back(sales.Market_share);
    history.Stock.push_back(report.closing_stock);
    history.Units_produced.push_back(report.Production_report.Products_produced);
    history.Quality.push_back(product.Quality);
    history.Ecology.push_back(product.Ecology);
    history.Durability.push_back(product.Durabilty);
    // Decisions are paired with reports by position. Where the decision history is shorter, the
    // totals stay as they were and are still appended below, which keeps the series equally long.
    if (m < company.Decision_history.size()) {
      const Decisionsold& decisions = company.Decision_history[m];
      quality_invested += decisions.Quality_development_investment;
      ecology_invested += decisions.Ecological_production_investment;
      durability_invested += decisions.Durability_development_investment;
    }
    history.Quality_investment_total.push_back(quality_invested);
    history.Ecology_investment_total.push_back(ecology_invested);
    history.Durability_investment_total.push_back(durability_invested);
  }
  return history;
}

}  // namespace kavro
