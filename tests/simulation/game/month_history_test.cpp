// Tests of the month-by-month lists around a month: left out of the copy before it, cut back to
// what they held when it is undone, null again where they had never been given storage.
#include <gtest/gtest.h>

#include <utility>

#include "simulation/game/month_history.h"

namespace kavro {
namespace {

// Two companies: one with a month behind it, one whose lists were never given storage.
Game_state game_with_one_month() {
  Game_state game;
  game.Step = 0;
  game.Companies.resize(2);
  Company& played = game.Companies[0];
  played.Balance = 100;
  Report report;
  report.Month = 0;
  played.Reports.push_back(report);
  played.Decision_history.push_back(Decisionsold{});
  game.Market_sales_statistics.push_back(Sales_statistics{});
  return game;
}

// The fields these tests change; Company compares every one of its fields, null lists included.
void expect_same_game(const Game_state& a, const Game_state& b) {
  EXPECT_EQ(a.Step, b.Step);
  EXPECT_EQ(a.Companies, b.Companies);
  EXPECT_EQ(a.Market_sales_statistics, b.Market_sales_statistics);
}

// What a month may have done to the lists before it ended: which of them got a month.
struct Month_cut {
  const char* name;
  bool reports;
  bool decisions;
  bool market;
};

TEST(MonthHistory, GoingBackCutsEveryListToWhatItHeldAndKeepsWhatWasNull) {
  const Month_cut cuts[] = {
      {"a whole month", true, true, true},
      {"stopped after the reports were opened", true, false, false},
      {"stopped before the market's figures", true, true, false},
      {"stopped before anything was added", false, false, false},
  };
  for (const Month_cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    Game_state game = game_with_one_month();
    const Game_state before = game;
    Game_state snapshot;
    History_lengths lengths;
    copy_all_but_history(game, snapshot, lengths);

    expect_same_game(game, before);  // copying lends the lists out and gives them back
    EXPECT_TRUE(snapshot.Companies[0].Reports.empty());
    EXPECT_TRUE(snapshot.Market_sales_statistics.empty());
    EXPECT_EQ(snapshot.Companies[0].Balance, 100);

    game.Step = 1;
    for (Company& company : game.Companies) {
      company.Balance -= 30;
      if (cut.reports) company.Reports.push_back(Report{});
      if (cut.decisions) company.Decision_history.push_back(Decisionsold{});
    }
    if (cut.market) game.Market_sales_statistics.push_back(Sales_statistics{});

    hand_back_history(game, snapshot, lengths);
    std::swap(game, snapshot);
    expect_same_game(game, before);
    EXPECT_TRUE(game.Companies[1].Reports.is_null());
    EXPECT_TRUE(game.Companies[1].Decision_history.is_null());
  }
}

}  // namespace
}  // namespace kavro
