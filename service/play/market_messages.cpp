// The market's news for the player: bankruptcies, its rank among the companies and the rivals'
// price cuts.
#include "service/play/market_messages.h"

#include <tuple>

#include "service/play/messages.h"
#include "simulation/company/finances.h"
#include "simulation/game/league.h"

namespace kavro {
namespace {

std::string month_name(std::int64_t step) { return "Month " + std::to_string(step + 1); }

// Ranked as the league table ranks: by market share, then revenue, then company number.
std::int64_t rank_of(const Game_state& game, std::int64_t company, std::size_t step) {
  const auto standing = [&](std::size_t i) {
    const Report& report = game.Companies[i].Reports[step];
    return std::tuple{report.Sales_report.Company_sales_statistics.Market_share, revenue_of(report)};
  };
  const auto own = standing(static_cast<std::size_t>(company));
  std::int64_t rank = 1;
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const auto other = standing(i);
    if (other > own || (other == own && static_cast<std::int64_t>(i) < company)) ++rank;
  }
  return rank;
}

bool bankrupt_after(const Game_state& game, const Company& company, std::size_t step) {
  return is_past_credit_limit(company.Reports[step].Balance_sheet, game.Rules);
}

// Share of the credit limit past which the player is warned that bankruptcy comes near.
constexpr double debt_warning_share = 0.8;

// Every company that went bankrupt in the month (past its credit limit now, not the month
// before), and the player's debts when they come within a fifth of the limit.
void add_credit_news(const Game_state& game, std::int64_t player, std::size_t step, List<Message>& messages) {
  const auto month = static_cast<std::int64_t>(step);
  const double limit = game.Rules.Credit_limit;
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    const Company& company = game.Companies[i];
    const double debts = debts_owed(company.Reports[step].Balance_sheet);
    if (static_cast<std::int64_t>(i) == player && limit > 0 && debts > debt_warning_share * limit && debts <= limit) {
      messages.push_back({month, "warning",
                          month_name(month) + ": your debts of " + money_text(debts) +
                              " are within 20 % of the credit limit of " + money_text(limit) +
                              "; past it the company is bankrupt."});
    }
    if (!bankrupt_after(game, company, step) || (step > 0 && bankrupt_after(game, company, step - 1))) continue;
    const bool own = static_cast<std::int64_t>(i) == player;
    messages.push_back({month, "warning",
                        month_name(month) + ": " + (own ? std::string("your company") : company.Name) +
                            " is bankrupt: its debts of " + money_text(debts) + " passed the credit limit of " +
                            money_text(limit) + ". " + (own ? "The game has ended." : "It leaves the market.")});
  }
}

// A rival that asked less than the month before; the prices are compared as they are shown, to
// the cent, and a bankrupt rival, which asks nothing, cuts nothing.
void add_price_cuts(const Game_state& game, std::size_t step, List<Message>& messages) {
  if (step == 0) return;
  const auto month = static_cast<std::int64_t>(step);
  for (const Rival& rival : game.Rivals) {
    const Company& rival_company = game.Companies[static_cast<std::size_t>(rival.Company)];
    if (bankrupt_after(game, rival_company, step - 1)) continue;
    const double before = rival_company.Reports[step - 1].Sales_report.Marketing_statistics.Price;
    const double now = rival_company.Reports[step].Sales_report.Marketing_statistics.Price;
    if (price_text(now) != price_text(before) && now < before) {
      messages.push_back({month, "info",
                          month_name(month) + ": " + rival_company.Name + " cut its price from " + price_text(before) +
                              " to " + price_text(now) + "."});
    }
  }
}

}  // namespace

List<Message> market_messages(const Game_state& game, std::int64_t company) {
  List<Message> messages = List<Message>::empty_list();
  const std::size_t months = game.Companies[static_cast<std::size_t>(company)].Reports.size();
  for (std::size_t step = 0; step < months; ++step) {
    const auto month = static_cast<std::int64_t>(step);
    add_credit_news(game, company, step, messages);
    if (game.Rivals.empty()) continue;
    add_price_cuts(game, step, messages);
    messages.push_back({month, "info",
                        month_name(month) + ": your company ranks " + std::to_string(rank_of(game, company, step)) +
                            " of " + std::to_string(game.Companies.size()) + " by market share."});
  }
  return messages;
}

List<Message> merge_by_month(const List<Message>& first, const List<Message>& second) {
  List<Message> merged = List<Message>::empty_list();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < first.size() || j < second.size()) {
    const bool take_first = j == second.size() || (i < first.size() && first[i].Step <= second[j].Step);
    merged.push_back(take_first ? first[i++] : second[j++]);
  }
  return merged;
}

}  // namespace kavro
