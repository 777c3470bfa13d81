// The rivals' strategies on their own: sound decisions from any view, the same decisions from the
// same view and seed, the characters and difficulties told apart; the setup's checks and the deal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/rivals/characters.h"
#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/roster.h"
#include "simulation/rivals/strategy.h"
#include "tests/simulation/rivals/rival_ranges.h"

namespace kavro {
namespace {

// A company of the shipped template after a month that sold well.
Rival_view ordinary_view() {
  // The figures agree with one another: 60'000 sold at 100 is the revenue of 6'000'000, and 5
  // machines with 5 workers each need 25. Staff is 23, two short, and the hiring test counts on
  // that. Neither the last decisions nor a remembered price level is set, so tests that need them
  // add them.
  Rival_view view;
  view.month = 5;
  view.companies = 4;
  view.balance = 2'000'000;
  view.stock = 20'000;
  view.machines = 5;
  view.required_workers = 25;
  view.production_staff = 23;
  view.marketing_staff = 5;
  view.price = 100;
  view.quality = 1.5f;
  view.has_last_month = true;
  view.sold = 60'000;
  view.demand = 65'000;
  view.produced = 70'000;
  view.revenue = 6'000'000;
  view.expenses = 3'000'000;
  view.market_share = 25;
  view.others_average_price = 100;
  view.others_lowest_price = 90;
  view.others_best_quality = 2;
  view.production_minimum_wage = 60'000;
  view.marketing_minimum_wage = 80'000;
  view.machine_price = 100'000;
  view.machine_required_workers = 5;
  return view;
}

// Views at the edges a game can reach.
std::vector<std::pair<std::string, Rival_view>> views_to_try() {
  // Each view starts from the ordinary one and changes only what its edge needs. The name ends up
  // in the trace of a failing range check.
  std::vector<std::pair<std::string, Rival_view>> views;
  Rival_view first = ordinary_view();
  first.month = 0;
  // A first month has no past, so the flag and the last month's figures are cleared together.
  // Leaving sales in place would describe a month no game can reach.
  first.has_last_month = false;
  first.sold = first.demand = first.produced = 0;
  first.revenue = first.expenses = 0;
  views.emplace_back("first month", first);
  views.emplace_back("ordinary month", ordinary_view());
  Rival_view broke = ordinary_view();
  // With negative cash the range check counts the cash as 0, which leaves only its allowance of 1
  // for all four budgets together.
  broke.balance = -500'000;
  broke.revenue = 0;
  broke.sold = 0;
  views.emplace_back("in debt and selling nothing", broke);
  Rival_view booming = ordinary_view();
  booming.demand = 1'000'000;
  booming.stock = 0;
  booming.balance = 1e9;
  booming.revenue = 5e8;
  views.emplace_back("demand far beyond output", booming);
  Rival_view full = ordinary_view();
  full.machines = 30;
  full.required_workers = 150;
  full.production_staff = 0;
  full.marketing_staff = 0;
  full.demand = 10'000'000;
  full.stock = 0;
  views.emplace_back("more machines than it wants, no staff", full);
  Rival_view costly = ordinary_view();
  costly.expenses = 1e12;
  // Expenses of 1e12 spread over a single unit produced make an enormous unit cost, which must
  // still lead to a finite price.
  costly.produced = 1;
  views.emplace_back("a unit cost far above the market", costly);
  Rival_view year_end = ordinary_view();
  // Months count from 0, so 11 is the twelfth.
  year_end.month = 11;
  views.emplace_back("the last month of a year", year_end);
  return views;
}

TEST(Rival_strategy, EveryCharacterAndDifficultyDecidesWithinTheRangesFromAnyView) {
  for (const Character_traits& character : characters()) {
    for (const Difficulty_traits& difficulty : difficulties()) {
      const Rival rival{2, std::string(character.name), std::string(difficulty.name), 0};
      for (const auto& [name, view] : views_to_try()) {
        // The last seed is 2^53 - 1, the largest that a game setup accepts.
        for (std::uint64_t seed : {1ULL, 77ULL, 9'007'199'254'740'991ULL}) {
          const Decisionsold d = decide_rival_month(rival, view, seed);
          testing_rivals::expect_within_ranges(
              d, {view.balance, view.machines, view.production_minimum_wage, view.marketing_minimum_wage},
              rival.Character + " " + rival.Difficulty + ", " + name);
          // A rival may buy up to its character's limit, and one already above it may buy none.
          // With 30 machines and a limit of 12, say, the bound is 30, so the purchase has to be 0.
          EXPECT_LE(view.machines + d.Purchase_of_machines, std::max(view.machines, character.most_machines));
        }
      }
    }
  }
}

TEST(Rival_strategy, TheSameViewAndSeedGiveTheSameDecisionsAndAnotherMonthOthers) {
  const Rival rival{1, "all_rounder", "normal", 0};
  const Rival_view view = ordinary_view();
  EXPECT_EQ(decide_rival_month(rival, view, 42), decide_rival_month(rival, view, 42));
  // From here on one input changes at a time: the month, the seed, then the company's number. Each
  // must alter the decisions by itself, so two rivals of one character in the same game do not
  // move in step.
  Rival_view later = view;
  later.month += 1;
  EXPECT_NE(decide_rival_month(rival, view, 42), decide_rival_month(rival, later, 42));
  EXPECT_NE(decide_rival_month(rival, view, 42), decide_rival_month(rival, view, 43));
  const Rival other_company{2, "all_rounder", "normal", 0};
  EXPECT_NE(decide_rival_month(rival, view, 42), decide_rival_month(other_company, view, 42));
}

TEST(Rival_strategy, CharactersCompeteInTheirOwnWays) {
  Rival_view view = ordinary_view();
  view.month = 6;  // a month in which even an easy rival looks at its price
  for (const Difficulty_traits& difficulty : difficulties()) {
    SCOPED_TRACE(difficulty.name);
    const std::string level(difficulty.name);
    // All three share the company, view, difficulty and seed, so only the character can set their
    // decisions apart.
    const Decisionsold fighter = decide_rival_month({1, "price_fighter", level, 0}, view, 5);
    const Decisionsold rounder = decide_rival_month({1, "all_rounder", level, 0}, view, 5);
    const Decisionsold leader = decide_rival_month({1, "quality_leader", level, 0}, view, 5);
    EXPECT_LT(fighter.Selling_price, rounder.Selling_price);
    EXPECT_LT(rounder.Selling_price, leader.Selling_price);
    EXPECT_LT(fighter.Quality_development_investment, rounder.Quality_development_investment);
    EXPECT_LT(rounder.Quality_development_investment, leader.Quality_development_investment);
    // Material is compared loosely, unlike price and development: two characters may settle on the
    // same quality.
    EXPECT_LE(fighter.Material_quality, leader.Material_quality);
  }
}

TEST(Rival_strategy, HarderRivalsSpendMoreAndGrow) {
  Rival_view short_of_output = ordinary_view();
  // Demand of 200'000 against 70'000 produced and no stock gives each difficulty a reason to
  // expand. The 2'000'000 in cash would pay for many machines at 100'000, so money is not what
  // keeps the easy rival from buying.
  short_of_output.demand = 200'000;
  short_of_output.stock = 0;
  const Decisionsold easy = decide_rival_month({1, "quality_leader", "easy", 0}, short_of_output, 9);
  const Decisionsold normal = decide_rival_month({1, "quality_leader", "normal", 0}, short_of_output, 9);
  const Decisionsold hard = decide_rival_month({1, "quality_leader", "hard", 0}, short_of_output, 9);
  EXPECT_LT(easy.Quality_development_investment, normal.Quality_development_investment);
  EXPECT_LT(normal.Quality_development_investment, hard.Quality_development_investment);
  EXPECT_EQ(easy.Purchase_of_machines, 0);
  EXPECT_EQ(normal.Purchase_of_machines, 1);
  EXPECT_EQ(hard.Purchase_of_machines, 2);
  // The new machines' workers are hired with them.
  EXPECT_EQ(hard.New_hires_in_production, 25 + 2 * 5 - 23);
}

TEST(Rival_strategy, AnEasyRivalKeepsItsPriceBetweenItsQuarterlyLooks) {
  Rival_view view = ordinary_view();
  view.month = 4;  // not a month of a look
  Decisionsold last;
  // The view's own price is 100, so a result of exactly 123 can only come from the last decisions.
  // The others' average of 50 set below gives a rival that does look at the market a strong reason
  // to move.
  last.Selling_price = 123;
  view.last_decisions = last;
  view.others_average_price = 50;
  EXPECT_EQ(decide_rival_month({1, "price_fighter", "easy", 0}, view, 3).Selling_price, 123);
  EXPECT_NE(decide_rival_month({1, "price_fighter", "normal", 0}, view, 3).Selling_price, 123);
}

// `count` times "é", two bytes each.
std::string e_acute(int count) {
  // Forty of these characters take 80 bytes, so a limit of 40 counted in bytes would refuse a name
  // that the setup must accept.
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xC3\xA9";
  return text;
}

TEST(Rival_strategy, AWatchfulRivalFollowsItsStockInPriceAndHours) {
  Decisionsold last;
  last.Selling_price = 100;
  last.Working_hours_for_production = 8;
  Rival_view overstocked = ordinary_view();
  overstocked.last_decisions = last;
  overstocked.stock = 120'000;  // two months of sales unsold
  // This view is copied after the last decisions are set, so both rivals start from a price of 100
  // and 8 hours and differ only in stock and demand.
  Rival_view sold_out = overstocked;
  sold_out.stock = 0;
  sold_out.demand = 90'000;  // customers left wanting
  for (const char* level : {"normal", "hard"}) {
    SCOPED_TRACE(level);
    const Decisionsold cutting = decide_rival_month({1, "all_rounder", level, 0}, overstocked, 4);
    const Decisionsold raising = decide_rival_month({1, "all_rounder", level, 0}, sold_out, 4);
    EXPECT_LT(cutting.Selling_price, raising.Selling_price);
    EXPECT_EQ(cutting.Working_hours_for_production, 0.5f) << "its stock covers the sales: it all but stops its line";
    EXPECT_GT(raising.Working_hours_for_production, 8) << "and more while customers are left wanting";
    // Hours rise by one at most from last month's 8, even with 30'000 customers left wanting.
    EXPECT_LE(raising.Working_hours_for_production, 9);
  }
  // An easy rival never notices.
  EXPECT_EQ(decide_rival_month({1, "all_rounder", "easy", 0}, overstocked, 4).Working_hours_for_production, 8);
}

TEST(Rival_strategy, ADearOfferCannotCarryARivalsPriceOutOfCustomersReach) {
  // One company asks three times what customers remember paying. A rival prices from the market
  // customers pay in, a tenth above its level at most, before its own character and stock move
  // it; only in a market that remembers no level does the others' average lead it.
  Rival_view dear_other = ordinary_view();
  dear_other.others_average_price = 300;
  dear_other.price_level = 120;
  Rival_view no_level = dear_other;
  no_level.price_level = 0;
  for (const Character_traits& character : characters()) {
    SCOPED_TRACE(std::string(character.name));
    const float within = decide_rival_month({1, std::string(character.name), "normal", 0}, dear_other, 4).Selling_price;
    const float led = decide_rival_month({1, std::string(character.name), "normal", 0}, no_level, 4).Selling_price;
    // The level of 120 plus a tenth is 132, then comes the character's own factor, and the two
    // factors of 1.04 leave room for smaller moves. For a character that prices at the market this
    // allows about 143, less than half of the others' average of 300.
    EXPECT_LE(within, 1.1f * 120 * character.price_vs_market * 1.04f * 1.04f);
    // Without a remembered level the same view must lead even the cheapest character close to the
    // average of 300. This shows that the level, and nothing else in the view, held the price down
    // above.
    EXPECT_GT(led, 250.0f);
  }
}

TEST(Rival_strategy, ARivalThatLostMoneyHalvesItsBudgets) {
  Rival_view earning = ordinary_view();
  earning.balance = 1e8;  // so that no budget meets the share of the cash all may take
  Rival_view losing = earning;
  // Expenses become 12'000'000 against a revenue of 6'000'000. Nothing else differs from the
  // earning view, and both calls use the same seed.
  losing.expenses = 2 * losing.revenue;
  const Decisionsold spent = decide_rival_month({1, "quality_leader", "normal", 0}, earning, 6);
  const Decisionsold saved = decide_rival_month({1, "quality_leader", "normal", 0}, losing, 6);
  // The ratio is compared because the budgets themselves depend on character and seed. The
  // tolerance covers float rounding.
  EXPECT_NEAR(saved.Marketing / spent.Marketing, 0.5, 1e-4);
  EXPECT_NEAR(saved.Quality_development_investment / spent.Quality_development_investment, 0.5, 1e-4);
}

TEST(Game_setup_checks, RefuseEachFaultWithItsText) {
  // The fields are the company name, the number of rivals, the difficulty, the length in months
  // and the seed.
  const Game_setup sound{"Ada Works", 3, "normal", 24, 0};
  EXPECT_TRUE(check_game_setup(sound));
  // A name is measured in characters, not bytes.
  EXPECT_TRUE(check_game_setup({e_acute(40), 3, "normal", 24, 0}));
  struct Case {
    Game_setup setup;
    std::string text;
  };
  // Each setup breaks one rule and is otherwise sound, so the text names that fault alone. Spaces
  // alone count as an empty name, while a lone tab is reported as a control character. "\xC3" by
  // itself is an unfinished UTF-8 sequence, and "\xC2\x85" is a well-formed control character
  // above ASCII, which a check of single bytes below 0x20 would let through.
  const std::vector<Case> cases{
      {{"", 3, "normal", 24, 0}, "company name must not be empty"},
      {{"   ", 3, "normal", 24, 0}, "company name must not be empty"},
      {{std::string(41, 'x'), 3, "normal", 24, 0}, "company name must be at most 40 characters"},
      {{e_acute(41), 3, "normal", 24, 0}, "company name must be at most 40 characters"},
      {{"Ada\xC3", 3, "normal", 24, 0}, "company name must be UTF-8 text"},
      {{"Ada\x1B[2J", 3, "normal", 24, 0}, "company name must not hold control characters"},
      {{"Ada\nCompany 9", 3, "normal", 24, 0}, "company name must not hold control characters"},
      {{"\t", 3, "normal", 24, 0}, "company name must not hold control characters"},
      {{"Ada\xC2\x85", 3, "normal", 24, 0}, "company name must not hold control characters"},
      {{"Ada", -1, "normal", 24, 0}, "rivals must be between 0 and 7"},
      {{"Ada", 8, "normal", 24, 0}, "rivals must be between 0 and 7"},
      {{"Ada", 3, "Normal", 24, 0}, "difficulty must be easy, normal or hard"},
      {{"Ada", 3, "", 24, 0}, "difficulty must be easy, normal or hard"},
      {{"Ada", 3, "hard", 36, 0}, "length must be 12, 24, 48 or 0 (open-ended)"},
      {{"Ada", 3, "easy", 12, -5}, "seed must be between 0 and 9007199254740991"},
      {{"Ada", 3, "easy", 12, largest_seed + 1}, "seed must be between 0 and 9007199254740991"},
  };
  for (const Case& c : cases) {
    const Status checked = check_game_setup(c.setup);
    ASSERT_FALSE(checked) << c.text;
    EXPECT_EQ(checked.error(), c.text);
  }
  // These two setups sit on the limits themselves: 0 and 7 rivals, an open-ended game and the
  // longest fixed one, and the largest seed.
  EXPECT_TRUE(check_game_setup({"Ada", 0, "easy", 0, largest_seed}));
  EXPECT_TRUE(check_game_setup({"Ada", 7, "hard", 48, 1}));
}

TEST(Game_setup_checks, PickedSeedsAreInRangeAndDiffer) {
  const std::int64_t a = pick_seed();
  const std::int64_t b = pick_seed();
  for (const std::int64_t seed : {a, b}) {
    // A picked seed starts at 1 although a setup also accepts 0.
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, largest_seed);
  }
  EXPECT_NE(a, b);
}

TEST(Rival_deal, CompaniesOneToNWithEveryCharacterInTurnAtTheSetupsDifficulty) {
  for (const std::int64_t seed : {1, 2, 3}) {
    const List<Rival> rivals = deal_rivals({"Ada", 7, "hard", 12, seed});
    ASSERT_EQ(rivals.size(), 7u);
    for (std::size_t i = 0; i < rivals.size(); ++i) {
      // Company 0 is the player's, so the rival at index 0 runs company 1.
      EXPECT_EQ(rivals[i].Company, static_cast<std::int64_t>(i) + 1);
      EXPECT_EQ(rivals[i].Difficulty, "hard");
      EXPECT_TRUE(find_character(rivals[i].Character));
      // The three characters repeat in the order of the first round: with seven rivals, index 3
      // matches index 0 and index 6 matches index 3. The comparisons after the loop show that the
      // first three are all different.
      if (i >= 3) {
        EXPECT_EQ(rivals[i].Character, rivals[i - 3].Character);
      }
    }
    EXPECT_NE(rivals[0].Character, rivals[1].Character);
    EXPECT_NE(rivals[1].Character, rivals[2].Character);
    EXPECT_NE(rivals[0].Character, rivals[2].Character);
  }
  // The seed decides which character comes first, so even a game with a single rival varies.
  EXPECT_NE(deal_rivals({"Ada", 1, "easy", 12, 1})[0].Character, deal_rivals({"Ada", 1, "easy", 12, 2})[0].Character);
  EXPECT_TRUE(deal_rivals({"Ada", 0, "easy", 12, 1}).empty());
}

}  // namespace
}  // namespace kavro
