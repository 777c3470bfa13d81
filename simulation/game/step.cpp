// The monthly step of the game: every company's month, the market, the market's figures, every
// company's report and books, then the results summary on the console.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <type_traits>

#include "simulation/base/check.h"
#include "simulation/base/random.h"
#include "simulation/base/utf8_text.h"
#include "simulation/checks/decision_ranges.h"
#include "simulation/company/finances.h"
#include "simulation/game/game_state.h"
#include "simulation/records/all.h"
#include "simulation/records/finite.h"

namespace kavro {
namespace {

// The market's figures of the month, from the whole-market element of the purchasing statistics.
Sales_statistics market_statistics(const Purchasing_statistics& market, const List<Sales_statistics>& history) {
  Sales_statistics statistics;
  statistics.Products_sold = market.Products_sold;
  statistics.Product_demand = market.Product_demand;
  statistics.Difference_to_previous_month =
      history.empty() ? market.Products_sold : market.Products_sold - history.back().Products_sold;
  statistics.Market_share = 100;
  statistics.Avr_decision_factor = market.Avr_decision_factor;
  statistics.Avr_purchasing_threshold = market.Avr_purchasing_threshold;
  statistics.Avr_quality_factor = market.Avr_quality_factor;
  statistics.Avr_durability_factor = market.Avr_durability_factor;
  statistics.Avr_ecology_factor = market.Avr_ecology_factor;
  statistics.Avr_price_factor = market.Avr_price_factor;
  statistics.Avr_coolness_factor = market.Avr_coolness_factor;
  statistics.Avr_bang_for_buck_factor = market.Avr_bang_for_buck_factor;
  return statistics;
}

// "%f" with six decimals; printf would write "nan" or "-nan", the summary writes "NaN".
std::string six_decimals(double value) {
  if (std::isnan(value)) return "NaN";
  char text[512];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

void write_results(const Game_state& game, double missing_products) {
  std::fputs("=================================================== \n", stderr);
  std::fputs("               Simulation step done!\n\n", stderr);
  std::fputs("===================== RESULTS ===================== \n", stderr);
  std::fprintf(stderr, "Month:  %" PRId64 "\n", game.Step);
  std::int64_t total_sold = 0;
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const Company& company = game.Companies[i];
    const std::int64_t sold = company.Reports.back().Sales_report.Company_sales_statistics.Products_sold;
    std::printf("Company %zu: %s:\n", i, trace_text(company.Name).c_str());
    std::printf("Products sold: %" PRId64 "\n", sold);
    std::fputs("\n", stderr);
    total_sold += sold;
  }
  std::fprintf(stderr, "Total products sold:  %" PRId64 "\n", total_sold);
  const double missing_per_customer = missing_products / static_cast<double>(game.Population.size());
  std::printf("avr missing products: %s\n", six_decimals(missing_per_customer).c_str());
}

// True for the company's month-by-month lists, whose earlier months were checked as they ran.
template <class Member>
bool is_month_by_month(Member Company::* member) {
  if constexpr (std::is_same_v<Member, List<Report>>) return member == &Company::Reports;
  if constexpr (std::is_same_v<Member, List<Decisionsold>>) return member == &Company::Decision_history;
  return false;
}

template <class T>
bool last_finite(const List<T>& months) {
  return months.empty() || all_finite(months.back());
}

// Whether the company's figures the month may have changed are finite: all but its month-by-month
// lists, and of those only the month's own element, so the check costs as much in a game's last
// month as in its first.
bool month_finite(const Company& company) {
  const bool rest_finite = std::apply(
      [&](const auto&... field) {
        return ((is_month_by_month(field.member) || all_finite(company.*(field.member))) && ...);
      },
      Company::fields());
  return rest_finite && last_finite(company.Reports) && last_finite(company.Decision_history);
}

// Fails when a figure of the month is not a finite number. The decision ranges keep every single
// month finite, but some effects compound from month to month (raises, training); a month that
// would carry one past the range of its numbers fails, rather than sending the page figures it
// cannot show.
[[nodiscard]] Status check_figures_finite(const List<Company>& companies, const Sales_statistics& market) {
  for (const Company& company : companies) {
    if (!month_finite(company)) return error("this month would make figures too large to keep");
  }
  if (!all_finite(market)) return error("this month would make figures too large to keep");
  return {};
}

// A bankrupt company runs no more months: it keeps its cash, assets and debts, and its month is
// a report without sales or ledger lines, so every per-month list still has one element per month
// and its balance sheet still balances.
void close_month_of_bankrupt(Company& company, const Decisionsold& decisions, std::int64_t month) {
  Report closed;
  closed.Month = month;
  if (!company.Reports.empty()) {
    const Report& last = company.Reports.back();
    closed.Balance_sheet.Bank_balance = last.Balance_sheet.Bank_balance;
    closed.Balance_sheet.Assets = last.Balance_sheet.Assets;
    closed.Balance_sheet.Liabilities = last.Balance_sheet.Liabilities;
    closed.closing_balance = last.closing_balance;
    closed.closing_stock = last.closing_stock;
  }
  company.Reports.push_back(std::move(closed));
  company.Decision_history.push_back(decisions);
}

}  // namespace

Status Game_state::Simulate_step() {
  // Every company's decisions are checked before anything changes, also when they did not come
  // through Submit_decisions.
  for (const Decisionsold& decisions : Current_decisions) {
    if (Status valid = check_decisions(decisions); !valid) return valid;
  }
  Step_simulated = false;
  Step += 1;
  External_factors.Month = Step;
  if (Companies.size() != Current_decisions.size()) {
    return error("amount of decisions does not match number of companies");
  }

  std::fputs("=============== Simulating companies ==============\n", stderr);
  for (std::size_t i = 0; i < Companies.size(); ++i) {
    std::printf("--------------- Simulating company %zu -------------- \n", i);
    if (Companies[i].Bankrupt) {
      close_month_of_bankrupt(Companies[i], Current_decisions[i], Step);
      continue;
    }
    // The company's draws (turnover, hires) follow the game's seed, not the calling thread.
    const random::Scoped_stream draws(random::stream_seed(
        static_cast<std::uint64_t>(Seed), random::Purpose::company_month, Step, static_cast<std::uint64_t>(i)));
    if (Status status = Companies[i].simulate_company(Current_decisions[i], External_factors, Rules); !status) {
      return status;
    }
  }
  std::fputs("Simulating companies done!\n", stderr);
  std::fputs("---------------- Simulatig economy ----------------\n", stderr);
  Economy_result economy = Population.simulate_economy(
      Companies, External_factors, workers,
      random::stream_seed(static_cast<std::uint64_t>(Seed), random::Purpose::market, Step, 0), Rules);
  if (!economy.status) return economy.status;
  External_factors.Price_level = economy.price_level;
  market_counts = {Step, Population.size(), std::move(economy.customer_counts), economy.customers_unserved,
                   economy.units_unserved};
  std::fputs("Simulatig economy done!\n", stderr);
  std::fputs("================ Compiling reports =============== \n", stderr);

  KAVRO_DCHECK(economy.statistics.size() == Companies.size() + 1,
               "the market hands back one statistics element per company and one for the whole market");
  Market_sales_statistics.push_back(market_statistics(economy.statistics.back(), Market_sales_statistics));
  for (std::size_t i = 0; i < Companies.size(); ++i) {
    std::printf("Compiling reports for company %zu\n", i);
    Company& company = Companies[i];
    if (company.Bankrupt) continue;
    company.compile_reports(economy.sales_entries[i], Market_sales_statistics.back(), Current_decisions[i],
                            economy.statistics[i], External_factors);
    company.Bankrupt = is_past_credit_limit(company, Rules);
  }

  if (Status finite = check_figures_finite(Companies, Market_sales_statistics.back()); !finite) return finite;

  Step_simulated = true;
  std::fill(Decisions_submitted.begin(), Decisions_submitted.end(), false);
  write_results(*this, economy.missing_products);
  return {};
}

}  // namespace kavro
