// The ranges of the configuration's fields, of the company template's and of the rules, and their check.
#include "simulation/checks/settings_ranges.h"

#include <cstdint>
#include <string>

#include "simulation/checks/company_limits.h"
#include "simulation/checks/value_range.h"

namespace kavro {
namespace {

// Every setting goes as a double, together with its name and a range written in place, through one
// Field_checks object to check_range. The first failure is kept and later checks change nothing,
// so the order of the calls decides which error a file with several mistakes reports. The two
// public functions each start a fresh Field_checks; the one for the configuration also hands it by
// reference down to the helpers for the company template, its product, machines and warehouses.
// The settings themselves are only read.
constexpr double most_money = 1e12;     // a balance, a stock, a book value
constexpr double most_factor = 1e6;     // a preference's bias or spread, a product factor
constexpr double most_customers = 1e9;  // beyond any machine's memory; the memory check says so first
constexpr double most_base_need = 1e6;  // units one customer wants at once
// Value_range holds doubles, so the whole-number limits are converted once here; 1000 and 5000 are
// exact in double precision.
constexpr auto most_machines = static_cast<double>(max_machines);
constexpr auto most_employees = static_cast<double>(max_employees);
constexpr auto most_warehouses = static_cast<double>(max_warehouses);

// Checks fields in order and keeps the first failure.
class Field_checks {
 public:
  // After a failure check_range is no longer called, but callers carry on through their loops and
  // still build the names. A caller therefore needs no early return, and a later bad value cannot
  // replace the first message.
  void check(const std::string& name, double value, const Value_range& range) {
    if (result_) result_ = check_range(name, value, range);
  }
  // For conditions that are no range, such as a list that must be empty. It obeys the same rule as
  // check: an earlier failure stays.
  void fail(std::string text) {
    if (result_) result_ = error(std::move(text));
  }
  [[nodiscard]] Status result() const { return result_; }

 private:
  // Starts as a success, so a run in which no check fails returns success.
  Status result_;
};

// `at` is put directly before the field name, so it must end in its own dot:
// "Default_company.Offer.Product." gives "Default_company.Offer.Product.Weight".
void check_product(Field_checks& checks, const std::string& at, const Product& product) {
  checks.check(at + "Weight", product.Weight, {0, false, most_factor});
  checks.check(at + "Material_use", product.Material_use, {0, false, 1000});
  checks.check(at + "Material_quality", product.Material_quality, {0, false, 10});
  checks.check(at + "Skill_factor", product.Skill_factor, {0, false, most_factor});
  checks.check(at + "Quality_development_factor", product.Quality_development_factor, {0, false, most_factor});
  checks.check(at + "Quality_factor", product.Quality_factor, {0, false, most_factor});
  checks.check(at + "Ecology_factor", product.Ecology_factor, {0, false, most_factor});
  checks.check(at + "Coolness_factor", product.Coolness_factor, {0, false, most_factor});
  checks.check(at + "Durabilty", static_cast<double>(product.Durabilty), {0, false, 1200});  // a century of months
}

void check_machines(Field_checks& checks, const List<Machine>& machines) {
  // The count is checked before the entries, so a list that is too long is reported as such and
  // not by a bad machine inside it. The loop still runs over the whole list.
  checks.check("the number of Default_company.Machines", static_cast<double>(machines.size()),
               {0, false, most_machines});
  // Summed as a double because machines that already failed their own check are added too, and
  // their values could overflow a whole-number sum. For valid lists the sum is at most 1000 × 5000
  // = 5 million, which is exact.
  double workers = 0;
  for (std::size_t i = 0; i < machines.size(); ++i) {
    const Machine& machine = machines[i];
    // Positions count from 0, so the third machine is reported as "Default_company.Machines[2].".
    const std::string at = "Default_company.Machines[" + std::to_string(i) + "].";
    checks.check(at + "Production_capacity", static_cast<double>(machine.Production_capacity), {0, false, 1e9});
    checks.check(at + "Required_workers", static_cast<double>(machine.Required_workers), {0, false, most_employees});
    checks.check(at + "Minimum_workers", static_cast<double>(machine.Minimum_workers), {1, false, most_employees});
    checks.check(at + "Energy_use", machine.Energy_use, {0, false, 1e9});
    checks.check(at + "Value", machine.Value, {0, false, most_money});
    // Each machine may pass alone while the sum fails: 833 machines with 6 workers need 4998 and
    // pass, 834 need 5004 and exceed the 5000 employees of a group.
    workers += static_cast<double>(machine.Required_workers);
  }
  // Every required worker is an employee of a new company.
  checks.check("the sum of Default_company.Machines' Required_workers", workers, {0, false, most_employees});
}

void check_warehouses(Field_checks& checks, const List<Warehouse>& warehouses) {
  checks.check("the number of Default_company.Warehouses", static_cast<double>(warehouses.size()),
               {0, false, most_warehouses});
  for (std::size_t i = 0; i < warehouses.size(); ++i) {
    const Warehouse& warehouse = warehouses[i];
    const std::string at = "Default_company.Warehouses[" + std::to_string(i) + "].";
    // Even 1000 warehouses of 1e12 units make 1e15 in total, below 2^53, so a sum of valid
    // capacities is still exact in a double.
    checks.check(at + "Capacity", static_cast<double>(warehouse.Capacity), {0, false, most_money});
    checks.check(at + "Operating_costs", warehouse.Operating_costs, {0, false, 1e9});
    checks.check(at + "Value", warehouse.Value, {0, false, most_money});
  }
}

void check_template(Field_checks& checks, const Company& company) {
  // The balance may be negative, so a new company can start in debt.
  checks.check("Default_company.Balance", company.Balance, {-most_money, false, most_money});
  checks.check("Default_company.Global_quality_factor", company.Global_quality_factor,
               {-most_factor, false, most_factor});
  checks.check("Default_company.Items_in_storage", static_cast<double>(company.Items_in_storage),
               {0, false, most_money});
  checks.check("Default_company.Offer.Price", company.Offer.Price, {0, false, 1e9});  // 0: a free product
  checks.check("Default_company.Offer.Marketing_quantity", company.Offer.Marketing_quantity, {0, false, most_money});
  checks.check("Default_company.Offer.Marketing_strength", company.Offer.Marketing_strength, {0, false, most_money});
  check_product(checks, "Default_company.Offer.Product.", company.Offer.Product);
  check_machines(checks, company.Machines);
  check_warehouses(checks, company.Warehouses);
  // A new company's months start at 0: a template with a history would misnumber them.
  if (!company.Reports.empty()) checks.fail("Default_company.Reports must be empty");
  // When both lists hold entries the message is about Reports, since that failure is already kept.
  if (!company.Decision_history.empty()) checks.fail("Default_company.Decision_history must be empty");
}

}  // namespace

// A lower bound of 0 has to stay allowed where the company month reads 0 as "rule off":
// Promotion_memory, Material_quality_step, Stock_ageing, Training_most_gain and
// Development_most_gain.
Status check_rules(const Rules& rules) {
  Field_checks checks;
  // Must stay above 0: train_employees divides the skill by this ceiling when Training_most_gain
  // is set, and a skill of 0 over a ceiling of 0 would be NaN.
  checks.check("Skill_ceiling", rules.Skill_ceiling, {0.1, false, 100});
  checks.check("Promotion_appeal", rules.Promotion_appeal, {0, false, 100});
  checks.check("Promotion_reference", rules.Promotion_reference, {1, false, most_money});
  // A constant monthly strength s builds up towards s / (1 - memory): 2 s at 0.5, 10 s at 0.9,
  // about 100 s at this bound.
  checks.check("Promotion_memory", rules.Promotion_memory, {0, false, 0.99});  // 1 would never fade
  // The company month divides by this cost to weigh development, so 0 would make the weight
  // infinite.
  checks.check("Quality_development_cost", rules.Quality_development_cost, {1, false, most_money});
  checks.check("Material_quality_cost", rules.Material_quality_cost, {0, false, most_factor});
  checks.check("Ecological_energy_cost", rules.Ecological_energy_cost, {0, false, most_factor});
  checks.check("Product_lifetime", static_cast<double>(rules.Product_lifetime), {0, false, 120});
  checks.check("Interest_rate", rules.Interest_rate, {0, false, 1});
  checks.check("Bridge_loan_interest_rate", rules.Bridge_loan_interest_rate, {0, false, 1});
  checks.check("Credit_limit", rules.Credit_limit, {0, false, most_money});
  checks.check("Starting_balance", rules.Starting_balance, {0, false, most_money});
  checks.check("Material_price", rules.Material_price, {0, false, most_factor});
  checks.check("Starting_ownership", rules.Starting_ownership, {0, false, 1});
  checks.check("Price_level_memory", rules.Price_level_memory, {0, false, 0.99});   // 1 would never move
  checks.check("Price_level_ceiling", rules.Price_level_ceiling, {0, false, 1e9});  // the highest price asked
  checks.check("Price_tolerance", rules.Price_tolerance, {0, false, 100});
  checks.check("Worth_elasticity", rules.Worth_elasticity, {0, false, 10});
  checks.check("Training_most_gain", rules.Training_most_gain, {0, false, 10});
  checks.check("Development_most_gain", rules.Development_most_gain, {0, false, 10});
  // The step is a share of last month's quality: from 4, a step of 0.25 allows at most 5 this
  // month.
  checks.check("Material_quality_step", rules.Material_quality_step, {0, false, 10});
  checks.check("Most_machine_hours", rules.Most_machine_hours, {0, false, 24});
  checks.check("Motivation_ceiling", rules.Motivation_ceiling, {0, false, 100});
  checks.check("Machine_delivery", static_cast<double>(rules.Machine_delivery), {0, false, 1});
  checks.check("External_storage_price", rules.External_storage_price, {0, false, most_factor});
  // The share of unsold units removed each month, rounded down: 0.1 of 25 units takes 2. Above 1
  // more units would be removed than are held, and the stock would turn negative.
  checks.check("Stock_ageing", rules.Stock_ageing, {0, false, 1});
  checks.check("Brand_taste", rules.Brand_taste, {0, false, 1000});
  return checks.result();
}

Status check_sim_config(const Sim_config& config) {
  Field_checks checks;
  checks.check("Population_size", static_cast<double>(config.Population_size), {0, false, most_customers});
  checks.check("Min_base_need", static_cast<double>(config.Min_base_need), {1, false, most_base_need});
  // The lower bound is the configured minimum, so the two cannot cross: with a minimum of 5, a
  // maximum of 3 fails with "Max_base_need must be 5 or more". The minimum is checked first, so a
  // bad one is reported under its own name.
  checks.check("Max_base_need", static_cast<double>(config.Max_base_need),
               {static_cast<double>(config.Min_base_need), false, most_base_need});
  // One range serves all biases and one all spreads: a bias may have either sign, a spread may not
  // be negative.
  const Value_range bias{-most_factor, false, most_factor};
  const Value_range spread{0, false, most_factor};
  checks.check("Quality_bias", config.Quality_bias, bias);
  checks.check("Quality_spread", config.Quality_spread, spread);
  checks.check("Ecology_bias", config.Ecology_bias, bias);
  checks.check("Ecology_spread", config.Ecology_spread, spread);
  checks.check("Coolness_bias", config.Coolness_bias, bias);
  checks.check("Coolness_spread", config.Coolness_spread, spread);
  checks.check("Price_bias", config.Price_bias, bias);
  checks.check("Price_spread", config.Price_spread, spread);
  checks.check("Bang_for_buck_bias", config.Bang_for_buck_bias, bias);
  checks.check("Bang_for_buck_spread", config.Bang_for_buck_spread, spread);
  checks.check("Durabilty_bias", config.Durabilty_bias, bias);
  checks.check("Durability_spread", config.Durability_spread, spread);
  checks.check("Purchasing_threshold_bias", config.Purchasing_threshold_bias, bias);
  checks.check("Purchasing_threshold_spread", config.Purchasing_threshold_spread, spread);
  // Comes last, so a mistake in the template is reported only when all the fields above are within
  // range.
  check_template(checks, config.Default_company);
  return checks.result();
}

}  // namespace kavro
