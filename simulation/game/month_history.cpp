// The game's month-by-month lists: left out of the copy taken before a month, cut back when the
// month is undone.
#include "simulation/game/month_history.h"

#include <utility>

#include "simulation/base/check.h"

namespace kavro {
namespace {

template <class T>
History_length length_of(const List<T>& list) {
  return {list.size(), list.is_null()};
}

// Drops what was added after `length` was taken; destroying the tail allocates nothing.
template <class T>
void cut_back(List<T>& list, History_length length) {
  KAVRO_CHECK(length.size <= list.size(), "nothing takes months off the game's lists while a month can be undone");
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(length.size), list.end());
  if (length.is_null) list.reset();
}

// The lists of one game while it is copied without them.
struct Lent_history {
  std::vector<std::pair<List<Report>, List<Decisionsold>>> companies;
  List<Sales_statistics> market;
};

// Swapping lists is free and cannot fail. Lending twice gives the lists back.
void swap_lists(Game_state& game, Lent_history& lent) noexcept {
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    std::swap(lent.companies[i].first, game.Companies[i].Reports);
    std::swap(lent.companies[i].second, game.Companies[i].Decision_history);
  }
  std::swap(lent.market, game.Market_sales_statistics);
}

}  // namespace

void copy_all_but_history(Game_state& game, Game_state& copy, History_lengths& lengths) {
  // Everything that allocates comes before the first list leaves the game.
  lengths.companies.resize(game.Companies.size());
  Lent_history lent;
  lent.companies.resize(game.Companies.size());
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    lengths.companies[i] = {length_of(game.Companies[i].Reports), length_of(game.Companies[i].Decision_history)};
  }
  lengths.market = length_of(game.Market_sales_statistics);

  swap_lists(game, lent);
  try {
    copy = game;
  } catch (...) {
    swap_lists(game, lent);
    throw;
  }
  swap_lists(game, lent);
}

void hand_back_history(Game_state& game, Game_state& before, const History_lengths& lengths) noexcept {
  KAVRO_CHECK(game.Companies.size() == before.Companies.size() && before.Companies.size() == lengths.companies.size(),
              "a month neither adds nor removes companies");
  for (std::size_t i = 0; i < game.Companies.size(); ++i) {
    Company& company = game.Companies[i];
    cut_back(company.Reports, lengths.companies[i].reports);
    cut_back(company.Decision_history, lengths.companies[i].decisions);
    std::swap(before.Companies[i].Reports, company.Reports);
    std::swap(before.Companies[i].Decision_history, company.Decision_history);
  }
  cut_back(game.Market_sales_statistics, lengths.market);
  std::swap(before.Market_sales_statistics, game.Market_sales_statistics);
}

}  // namespace kavro
