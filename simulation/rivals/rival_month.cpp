// Every rival's submission for the next month.
#include "simulation/rivals/rival_month.h"

#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/strategy.h"

namespace kavro {

// Turns each rival into a submission: its company is observed, and the view yields either the
// strategy's decisions or a repeat of its last ones, stored at the company's index.
const Rival* rival_of(const Game_state& game, std::int64_t company) {
  for (const Rival& rival : game.Rivals) {
    if (rival.Company == company) return &rival;
  }
  return nullptr;
}

Decisionsold rival_month_decisions(const Game_state& game, const Rival& rival, Rival_choice choice) {
  const Rival_view view = observe_company(game, rival.Company);
  if (choice == Rival_choice::own) return decide_rival_month(rival, view, static_cast<std::uint64_t>(game.Setup.Seed));
  return view.last_decisions.value_or(idle_decisions(view));
}

void submit_rival_decisions(Game_state& game, Rival_choice choice) {
  // A view reads nothing from Current_decisions, so no rival sees what another has just submitted,
  // whatever the order.
  for (const Rival& rival : game.Rivals) {
    const auto company = static_cast<std::size_t>(rival.Company);
    game.Current_decisions[company] = rival_month_decisions(game, rival, choice);
    game.Decisions_submitted[company] = true;
  }
}

}  // namespace kavro
