// App: the queries the page plays by: working decisions, company state, history, forecast and
// messages. None of them changes the game.
#include <optional>
#include <utility>

#include "service/app/app.h"
#include "service/app/check_request.h"
#include "service/play/company_views.h"
#include "service/play/forecast.h"
#include "service/play/market_messages.h"
#include "service/play/messages.h"
#include "service/play/working_decisions.h"
#include "simulation/game/league.h"
#include "simulation/rivals/rival_month.h"

namespace kavro {

std::expected<Decisionsold, std::string> App::Get_working_decisions(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  const auto defaults = load_default_decisions(simulation_folder_);
  if (!defaults) return std::unexpected(defaults.error());
  return working_decisions(game(), static_cast<std::size_t>(company), *defaults);
}

std::expected<Company_state, std::string> App::Get_company_state(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  return company_state(game(), static_cast<std::size_t>(company));
}

std::expected<Company_history, std::string> App::Get_history(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  return company_history(game().Companies[static_cast<std::size_t>(company)]);
}

std::expected<Forecast, std::string> App::Forecast_month(std::int64_t company, Decisionsold decisions) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  // The other companies run with what their own working copies would start from; the defaults
  // file is read only for a company that has neither a submission nor a month behind it.
  std::optional<std::expected<Decisionsold, std::string>> defaults;
  List<Decisionsold> month_decisions;
  month_decisions.reserve(game().Companies.size());
  for (std::size_t i = 0; i < game().Companies.size(); ++i) {
    if (i == static_cast<std::size_t>(company)) {
      month_decisions.push_back(decisions);
      continue;
    }
    // A rival's coming month is what its strategy will decide when the player is ready.
    if (const Rival* rival = rival_of(game(), static_cast<std::int64_t>(i))) {
      month_decisions.push_back(rival_month_decisions(game(), *rival, Rival_choice::own));
      continue;
    }
    const bool needs_defaults = !game().Decisions_submitted[i] && game().Companies[i].Decision_history.empty();
    if (needs_defaults && !defaults) defaults = load_default_decisions(simulation_folder_);
    if (needs_defaults && !*defaults) return std::unexpected(defaults->error());
    month_decisions.push_back(working_decisions(game(), i, needs_defaults ? **defaults : Decisionsold{}));
  }
  return forecast_month(game(), static_cast<std::size_t>(company), std::move(month_decisions), forecast_copy_);
}

std::expected<List<Message>, std::string> App::Get_messages(std::int64_t company) {
  Mutex_lock lock(mutex_);
  if (Status valid = check_company(played_, company); !valid) return std::unexpected(valid.error());
  take_autosave_failures();
  List<Message> messages =
      merge_by_month(company_messages(game().Companies[static_cast<std::size_t>(company)], game().month_failures),
                     market_messages(game(), company));
  // The autosave is the player's: a rival's company has no warnings of it.
  if (!is_player_company(game(), company)) return messages;
  return merge_by_month(messages, autosave_warnings_);
}

}  // namespace kavro
