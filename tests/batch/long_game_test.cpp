// A long open-ended game: 240 months against 7 rivals under the Standard rules without their
// credit limit, so that no company leaves and a company losing money owes more month after month.
// A late month must add no more to the game's records than an early one, and the save stays small.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "batch/batch_game.h"
#include "batch/player_strategies.h"
#include "service/play/month_with_rivals.h"
#include "service/play/undoable_game.h"
#include "service/saves/save_file.h"
#include "service/setup/rules_settings.h"
#include "simulation/rivals/rival_view.h"
#include "simulation/rivals/roster.h"
#include "simulation/save/binary_form.h"
#include "simulation/save/game_bytes.h"

namespace kavro {
namespace {

namespace fs = std::filesystem;

// The bytes of the game's records in a save, without the customers' units, whose number follows
// the market rather than the game's length.
std::size_t record_bytes(const Game_state& game) {
  std::string bytes;
  binary::Writer out(bytes);
  out.put(game);
  return bytes.size();
}

TEST(LongGame, ALateMonthAddsNoMoreThanAnEarlyOneAndTheSaveStaysSmall) {
  Rules rules = shipped_standard_rules();
  rules.Credit_limit = 0;
  Game_setup setup;
  setup.Company_name = "Player";
  setup.Rivals = 7;
  setup.Difficulty = "normal";
  setup.Length = 0;
  setup.Seed = 1;
  // Few customers keep the test quick; each stands for many (their units are as many as in a
  // larger game), and the companies' reports do not depend on how many there are.
  auto made = make_game(setup, batch_config(300), rules);
  ASSERT_TRUE(made) << made.error();
  Undoable_game played(std::move(*made));
  Game_state& game = played.game();

  // The bytes each month adds, as means over the months 3 to 12 and 231 to 240: single months
  // differ by the lines of their hires and purchases.
  std::size_t bytes_at_2 = 0, bytes_at_12 = 0, bytes_at_230 = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string failure;
  for (int month = 1; month <= 240 && failure.empty(); ++month) {
    game.Current_decisions[0] = *decide_player_month("steady", observe_company(game, 0));
    game.Decisions_submitted[0] = true;
    const auto stepped = trigger_month_with_rivals(played);
    if (!stepped) failure = "month " + std::to_string(month) + ": " + stepped.error();
    if (month == 2) bytes_at_2 = record_bytes(game);
    if (month == 12) bytes_at_12 = record_bytes(game);
    if (month == 230) bytes_at_230 = record_bytes(game);
  }
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(failure, "");

  const std::size_t early = (bytes_at_12 - bytes_at_2) / 10;
  const std::size_t late = (record_bytes(game) - bytes_at_230) / 10;
  EXPECT_LE(late, early + early / 5) << "bytes a month adds to the records: " << early << " early, " << late << " late";

  const fs::path folder = fs::temp_directory_path() / ("kavro-long-game-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path save = folder / ("long" + std::string(save_extension));
  ASSERT_TRUE(write_save(save, {summarize(game, "long", false), encode_game(game)}));
  EXPECT_LT(fs::file_size(save), 2'000'000u) << "the save after 240 months";
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kavro
