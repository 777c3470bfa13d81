// App: the game service's state, its queries of the running game and the submission of decisions.
#include "service/app/app.h"

#include <type_traits>
#include <utility>

#include "service/app/check_request.h"
#include "simulation/checks/decision_ranges.h"

namespace kavro {
namespace {

// What `read` takes from the company's report of the month, after check_request.
template <class Read>
[[nodiscard]] auto read_report(const Undoable_game& played, std::int64_t company, std::int64_t step, Read read)
    -> std::expected<std::remove_cvref_t<decltype(read(std::declval<const Report&>()))>, std::string> {
  // The casts below would turn a negative number into a huge index, so no report is touched until
  // check_request has accepted both numbers.
  if (Status valid = check_request(played, company, step); !valid) return std::unexpected(valid.error());
  // The declared result type strips references, so the caller receives a copy that stays valid
  // after the lock is released.
  return read(played.game().Companies[static_cast<std::size_t>(company)].Reports[static_cast<std::size_t>(step)]);
}

}  // namespace

// The folder must end in a separator. From "data/simulation/" the first parent_path only drops the
// empty last element, the second gives "data", and the saves go to "data/saves". Without the
// separator the result would lie one level too high.
App::App(std::filesystem::path simulation_folder)
    : App(simulation_folder, simulation_folder.parent_path().parent_path() / "saves") {}

// Members are initialised in the order the class declares them. settings_path_ comes before
// saves_folder_ there, so it reads the argument before it is moved from; swapping the declarations
// would break that. With "data/saves" the settings are "data/settings.json".
App::App(std::filesystem::path simulation_folder, std::filesystem::path saves_folder)
    : simulation_folder_(std::move(simulation_folder)),
      // Beside the saves folder: the data folder, or a test's own folder.
      settings_path_(saves_folder.parent_path() / "settings.json"),
      saves_folder_(std::move(saves_folder)) {
  // What a crash left behind while writing a save; nothing else ever removes it.
  remove_stale_temporary_files(saves_folder_);
}

void App::startup(void* context) {
  Mutex_lock lock(mutex_);
  ctx = context;
}

std::string App::Greet(std::string name) {
  Mutex_lock lock(mutex_);
  return "Hello " + name + ", It's show time!";
}

std::int64_t App::Get_simulation_step() {
  Mutex_lock lock(mutex_);
  // Step is read only when a game is loaded; -1 is also the Step of a new game that has not run a
  // month.
  return played_.loaded() ? game().Step : -1;
}

Decisions App::Get_Decisions(std::int64_t, std::int64_t) {
  Mutex_lock lock(mutex_);
  return Decisions{};
}

External_factors App::Get_External_Factors(std::int64_t, std::int64_t) {
  Mutex_lock lock(mutex_);
  return game().External_factors;
}

std::expected<double, std::string> App::Get_bank_balance(std::int64_t company) {
  Mutex_lock lock(mutex_);
  // The balance is the current one and belongs to no month, so only the company is checked.
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  return game().Companies[static_cast<std::size_t>(company)].Balance;
}

std::expected<std::int64_t, std::string> App::Get_current_stock(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  return game().Companies[static_cast<std::size_t>(company)].Items_in_storage;
}

std::expected<List<FinanceReportEntry>, std::string> App::Get_accounting_data(std::int64_t company, std::int64_t step,
                                                                              std::string category) {
  Mutex_lock lock(mutex_);
  // A pointer to member records which list is wanted before any report is at hand. An unknown
  // category therefore fails before the company and month are checked.
  List<FinanceReportEntry> Balance_sheet::* list = nullptr;
  if (category == "Assets") {
    list = &Balance_sheet::Assets;
  } else if (category == "Liabilities") {
    list = &Balance_sheet::Liabilities;
  } else if (category == "Income_statement") {
    list = &Balance_sheet::Invoice_log;
  } else {
    return std::unexpected("given data-category invalid");
  }
  // The pointer is set here, since the unknown category has already returned. Only the chosen list
  // is copied, not the whole balance sheet.
  return read_report(played_, company, step, [&](const Report& report) { return report.Balance_sheet.*list; });
}

std::expected<Financial_Report, std::string> App::Get_financial_report(std::int64_t company, std::int64_t step) {
  Mutex_lock lock(mutex_);
  return read_report(played_, company, step, [](const Report& report) { return report.Financial_Report; });
}

std::expected<Sales_statistics, std::string> App::Get_sales_statistics(std::int64_t company, std::int64_t step) {
  Mutex_lock lock(mutex_);
  // The market's -1 must be caught before read_report, which takes the number as an index into the
  // companies. The market's figures lie in the game itself, one entry per step, and have their own
  // check.
  if (company == -1) {
    if (Status valid = check_market_request(played_, step); !valid) return std::unexpected(valid.error());
    return game().Market_sales_statistics[static_cast<std::size_t>(step)];
  }
  return read_report(played_, company, step,
                     [](const Report& report) { return report.Sales_report.Company_sales_statistics; });
}

std::expected<Marketing_statistics, std::string> App::Get_marketing_statistics(std::int64_t company,
                                                                               std::int64_t step) {
  Mutex_lock lock(mutex_);
  return read_report(played_, company, step,
                     [](const Report& report) { return report.Sales_report.Marketing_statistics; });
}

std::expected<Product_statistics, std::string> App::Get_product_statistics(std::int64_t company, std::int64_t step) {
  Mutex_lock lock(mutex_);
  return read_report(played_, company, step,
                     [](const Report& report) { return report.Sales_report.Product_statistics; });
}

std::expected<Personelle_sub_report, std::string> App::Get_personelle_report(std::int64_t company, std::int64_t step,
                                                                             std::string employee_type) {
  Mutex_lock lock(mutex_);
  // The group is picked from a copy after the checks, so a bad company or month is reported ahead
  // of a bad employee type, the reverse of Get_accounting_data.
  const auto personelle =
      read_report(played_, company, step, [](const Report& report) { return report.Personelle_report; });
  if (!personelle) return std::unexpected(personelle.error());
  if (employee_type == "General") return personelle->General;
  if (employee_type == "Marketing") return personelle->Marketing;
  if (employee_type == "Production") return personelle->Production;
  return std::unexpected("invalid employee type");
}

std::expected<Production_report, std::string> App::Get_production_report(std::int64_t company, std::int64_t step) {
  Mutex_lock lock(mutex_);
  return read_report(played_, company, step, [](const Report& report) { return report.Production_report; });
}

std::expected<Decisionsold, std::string> App::Get_past_decisions(std::int64_t company, std::int64_t step) {
  Mutex_lock lock(mutex_);
  // Past decisions are kept beside the reports, not inside them, so this makes the same check as
  // read_report and then indexes the history itself.
  if (Status valid = check_request(played_, company, step); !valid) return std::unexpected(valid.error());
  return game().Companies[static_cast<std::size_t>(company)].Decision_history[static_cast<std::size_t>(step)];
}

Status App::Submit_decisions(std::int64_t company, Decisionsold decisions) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return valid;
  // Both checks come before the first write, so a rejected submission leaves an earlier one and
  // its flag as they were.
  if (Status valid = check_decisions(decisions); !valid) return valid;
  const auto index = static_cast<std::size_t>(company);
  // The decisions and their flag change under one lock, so no other call holding it can see the
  // flag set with the old decisions. Submitting again overwrites the record and leaves the flag
  // true.
  game().Current_decisions[index] = std::move(decisions);
  game().Decisions_submitted[index] = true;
  return {};
}

}  // namespace kavro
