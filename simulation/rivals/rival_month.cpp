// Every rival's submission for the next month.
#include "simulation/rivals/rival_month.h"

#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/strategy.h"

namespace kavro {

void submit_rival_decisions(Game_state& game, Rival_choice choice) {
  for (const Rival& rival : game.Rivals) {
    const auto company = static_cast<std::size_t>(rival.Company);
    const Rival_view view = observe_company(game, rival.Company);
    Decisionsold decisions;
    if (choice == Rival_choice::own) {
      decisions = decide_rival_month(rival, view, static_cast<std::uint64_t>(game.Setup.Seed));
    } else {
      decisions = view.last_decisions.value_or(idle_decisions(view));
    }
    game.Current_decisions[company] = std::move(decisions);
    game.Decisions_submitted[company] = true;
  }
}

}  // namespace kavro
