// The company month: personnel, marketing and product, production, stock, logistics, history.
#include "simulation/company/company_month.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "simulation/company/growth_limits.h"

namespace kavro {
namespace {

// The average skill of the production employees; 0 for a company without any, so that the
// product's factors stay numbers.
float average_skill(const List<Employee>& production_personelle) {
  if (production_personelle.empty()) return 0.0f;
  float sum = 0.0f;
  for (const Employee& e : production_personelle) sum += e.Skill;
  return sum / static_cast<float>(production_personelle.size());
}

void book_investments(Balance_sheet& sheet, const Decisionsold& decisions) {
  const auto development = group_value(Finance_entry_group::product_development);
  sheet.add_to_income_statement({"Marketing investment", group_value(Finance_entry_group::marketing),
                                 "Basic investment in marketing, the quantity of marketing", true,
                                 -static_cast<double>(decisions.Marketing)});
  sheet.add_to_income_statement({"Quality development investment", development, "", true,
                                 -static_cast<double>(decisions.Quality_development_investment)});
  sheet.add_to_income_statement({"Ecology development investment", development, "", true,
                                 -static_cast<double>(decisions.Ecological_production_investment)});
  sheet.add_to_income_statement({"Durability development investment", development, "", true,
                                 -static_cast<double>(decisions.Durability_development_investment)});
}

}  // namespace

std::expected<Report*, std::string> current_report(Company& company) {
  if (company.Reports.empty()) return std::unexpected("no month has been opened for the company");
  return &company.Reports.back();
}

float material_in_use(float last_month, float chosen, const Rules& rules) {
  // A better material takes time to source: its quality rises by at most Material_quality_step of
  // last month's (of 1 for a product without material yet) a month; a cheaper one is there at once.
  if (rules.Material_quality_step == 0) return chosen;
  return std::min(chosen, std::max(last_month, 1.0f) * (1 + rules.Material_quality_step));
}

std::int64_t units_aged(std::int64_t stock, const Rules& rules) {
  return rules.Stock_ageing > 0 ? static_cast<std::int64_t>(std::floor(static_cast<double>(stock) * rules.Stock_ageing))
                                : 0;
}

float marketing_strength(const List<Employee>& marketing_personelle, float marketing_budget) {
  float factor = 1.0f;
  for (const Employee& e : marketing_personelle) factor += (e.Skill * e.Motivation) * (e.Working_hours * 0.125f);
  return factor * marketing_budget;
}

float promotion_strength(float this_month, float last_month, const Rules& rules) {
  // Customers remember a campaign for a while: a share of last month's strength is still felt,
  // so promotion builds up over months and fades once it stops.
  if (rules.Promotion_memory == 0) return this_month;
  return this_month + rules.Promotion_memory * last_month;
}

Status Company::simulate_company(Decisionsold decisions, External_factors factors, const Rules& rules) {
  // The month's report exists from the start, also when a phase fails.
  Report opened;
  opened.Month = factors.Month;
  Reports.push_back(std::move(opened));
  // The asked price is what customers pay from this month on; 0 asks for no change.
  if (decisions.Selling_price > 0) Offer.Price = decisions.Selling_price;

  std::cerr << "Simulatig personelle\n";
  if (auto personnel = simulate_employees(decisions, factors, rules); !personnel) return personnel;

  std::cerr << "Calculating product stats\n";
  Offer.Marketing_strength = promotion_strength(marketing_strength(Marketing_personelle, decisions.Marketing),
                                                Offer.Marketing_strength, rules);
  Balance_sheet& sheet = Reports.back().Balance_sheet;
  book_investments(sheet, decisions);
  // Development that costs more under the rules counts for less: the investment is weighed in steps
  // of Quality_development_cost instead of the plain million (a weight of exactly 1 when neutral),
  // so a development budget cannot outrun every other lever of the market.
  const float development_weight = plain_quality_development_cost / rules.Quality_development_cost;
  float development = decisions.Quality_development_investment * development_weight;
  if (rules.Development_most_gain > 0) {
    // Development takes time: a month raises the development factor by at most
    // Development_most_gain, each franc adding less than the one before. The limit is a number of
    // steps, not a share of the factor reached, so months of development add up but never compound.
    development = limited_gain(1.0f, development / plain_quality_development_cost, rules.Development_most_gain) *
                  plain_quality_development_cost;
  }
  Offer.Product.calculate_quality(material_in_use(Offer.Product.Material_quality, decisions.Material_quality, rules),
                                  average_skill(Production_personelle), development);
  Offer.Product.calculate_ecology(decisions.Percentage_of_ecological_energy);

  // Unsold stock ages: under the rule Stock_ageing a share of last month's unsold units goes out of
  // fashion or spoils before this month's output joins it, so piling up stock costs more than
  // its storage.
  const std::int64_t aged = units_aged(Items_in_storage, rules);
  Items_in_storage -= aged;

  std::cerr << "Calculating production\n";
  if (auto production = calculate_production(decisions, factors, sheet, rules); !production) return production;
  Production_report& produced = Reports.back().Production_report;
  produced.Products_aged = aged;  // the books write off what these units were worth
  Items_in_storage += produced.Base_production + produced.Bonus_production;

  std::cerr << "Calculating logistics\n";
  auto logistics = calculate_logistics(decisions);
  if (!logistics) return error(logistics.error());
  for (FinanceReportEntry& entry : logistics->invoice) sheet.add_to_income_statement(std::move(entry));
  for (FinanceReportEntry& entry : logistics->assets) sheet.Assets.push_back(std::move(entry));

  Decision_history.push_back(std::move(decisions));
  return {};
}

}  // namespace kavro
