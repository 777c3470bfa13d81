// Tests of saving and loading through the method table: a loaded game continues exactly, every
// damaged file is refused with its error and leaves the game alone, an interrupted write leaves a
// loadable save, and the autosave keeps the last three months.
#include <xxhash.h>

#include <cstring>
#include <fstream>
#include <set>

#include "service/saves/save_file.h"
#include "service/saves/save_names.h"
#include "simulation/game/generation.h"
#include "simulation/save/binary_form.h"
#include "simulation/save/game_bytes.h"
#include "tests/service/read_only_folder.h"
#include "tests/service/service_fixture.h"

namespace kavro::service_testing {
namespace {

// Plays games through the service's method table and checks what is written to and read from the
// saves folder, going straight to write_save, read_save and encode_game where a call cannot show
// enough. Games are compared by last_month_as_the_page_reads_it: its text is taken once, then
// again after a load or a refused load, and both must be equal. Damage is made by taking a good
// file with bytes_of, changing it in memory and putting it back with write_bytes. Autosaves finish
// apart from the month that starts them, so several tests call wait_for_autosave before they look
// at the folder.
class Saves_test : public Service_test {
 protected:
  std::filesystem::path save_path(const std::string& name) const { return folder_.saves() / save_file_name(name); }

  // A file that cannot be opened gives an empty string, so a caller that needs real content has to
  // check the size itself.
  std::string bytes_of(const std::string& name) const {
    std::ifstream in(save_path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces whatever the file held. The stream is a temporary, closed at the end of the
  // statement, so the next call to the service finds the bytes in the file.
  void write_bytes(const std::string& name, std::string_view bytes) const {
    std::ofstream(save_path(name), std::ios::binary | std::ios::trunc) << bytes;
  }

  // Every figure the page can read of the last month, as the JSON the page gets.
  std::string last_month_as_the_page_reads_it() {
    // The step comes back as JSON text and is pasted as it is into the arguments below: at step
    // "1", company_month is "[0,1]" and the accounting call for assets gets [0,1,"Assets"].
    const std::string step = ok("Get_simulation_step");
    const std::string company_month = "[0," + step + "]";
    std::string all = step + ok("Get_bank_balance", "[0]") + ok("Get_current_stock", "[0]");
    // Before the first month there is no report to ask for, so the text ends with the step, the
    // balance and the stock.
    if (step == "-1") return all;
    for (const char* method : {"Get_financial_report", "Get_sales_statistics", "Get_marketing_statistics",
                               "Get_product_statistics", "Get_production_report", "Get_past_decisions"}) {
      // A call that fails is reported by ok() and adds an empty string, so two texts can be equal
      // and the test still fails.
      all += ok(method, company_month);
    }
    for (const char* category : {"Assets", "Liabilities", "Income_statement"}) {
      all += ok("Get_accounting_data", "[0," + step + ",\"" + category + "\"]");
    }
    for (const char* group : {"General", "Marketing", "Production"}) {
      all += ok("Get_personelle_report", "[0," + step + ",\"" + group + "\"]");
    }
    return all + ok("Get_sales_statistics", "[-1," + step + "]") + ok("Get_External_Factors", "[0,0]") +
           ok("Get_league_table", "[" + step + "]") + ok("Get_messages", "[0]") + ok("Get_rivals") +
           ok("Get_game_setup") + ok("Get_market_share_history") + ok("Get_game_result") +
           ok("Get_market_research", "[0]");
  }
};

TEST_F(Saves_test, ALoadedGameContinuesExactlyAsTheOriginal) {
  // A game with rivals, whose strategies draw from the game's seed, under rules whose effects
  // carry from month to month; without a credit limit, since a market this small would bankrupt
  // the player.
  folder_.write_sim_config(shipped_sim_config_with_population(5'000));
  // The rules and the configuration have to be in the folder before Initial_app_load, which reads
  // the settings.
  folder_.write_rules(
      R"({"Promotion_appeal": 2, "Promotion_memory": 0.5, "Interest_rate": 0.01, "Product_lifetime": 4})");
  ASSERT_EQ(ok("Initial_app_load"), "null");
  std::string setup = "[";
  setup += json::write(Game_setup{"Ada", 3, "hard", 24, 4711});
  setup += ']';
  ASSERT_EQ(ok("Start_game", setup), "-1");
  // Steps count from 0: Start_game answers -1, these two months are steps 0 and 1, and the save
  // therefore holds step 1.
  play_month();
  play_month();
  ASSERT_EQ(ok("Save_game", "[\"two months\"]"), "null");
  const std::string saved = last_month_as_the_page_reads_it();
  ASSERT_EQ(play_month(), "2");
  const std::string original_third = last_month_as_the_page_reads_it();
  // A fourth month moves the running game to step 3, so the load has to bring it back by two steps
  // and cannot pass by leaving the game where it is.
  play_month();

  ASSERT_EQ(ok("Load_game", "[\"two months\"]"), "1");
  EXPECT_EQ(last_month_as_the_page_reads_it(), saved);
  EXPECT_EQ(failure("Revert_simulation"), "cannot go back to previous step");  // undo does not survive a load
  // The month is played again with the same decisions. An equal text shows that the save also
  // carries what the next month depends on, and not just the figures already on the page.
  ASSERT_EQ(play_month(), "2");
  EXPECT_EQ(last_month_as_the_page_reads_it(), original_third);
}

TEST_F(Saves_test, ARoundTripKeepsEveryFieldAndTheCustomersUnits) {
  Sim_config config;
  ASSERT_TRUE(json::read_text(shipped_sim_config_with_population(3'000), config));
  // value() throws if the game cannot be made, which ends the test here. The 2 is the number of
  // companies, and the loop below decides for both of them.
  Game_state game = New_game(2, "round trip", config, 5).value();
  for (std::int64_t month = 0; month < 3; ++month) {
    for (std::size_t k = 0; k < 2; ++k) {
      // Each company gets its decisions and its submitted mark again before each month.
      game.Current_decisions[k] = sensible_decisions();
      game.Decisions_submitted[k] = true;
    }
    ASSERT_TRUE(game.Simulate_step());
  }
  game.Decisions_submitted[1] = true;  // a submission waiting for the next month travels too
  const auto loaded = decode_game(encode_game(game));
  ASSERT_TRUE(loaded) << loaded.error();
  // Equal bytes cannot reveal a field that encode_game leaves out, as it would be absent from both
  // sides. The three comparisons below therefore look at the loaded objects themselves.
  EXPECT_EQ(encode_game(*loaded), encode_game(game));
  EXPECT_TRUE(loaded->Population == game.Population);
  EXPECT_EQ(loaded->Companies, game.Companies);
  EXPECT_EQ(loaded->Config, game.Config);
}

TEST_F(Saves_test, EveryDamagedFileIsRefusedAndTheGameStaysAsItWas) {
  // The good save is made after the first month and the game then plays a second, so a refused
  // load that still changed the game would show up against the text kept in before.
  new_game(2'000);
  play_month();
  ASSERT_EQ(ok("Save_game", "[\"good\"]"), "null");
  play_month();
  const std::string before = last_month_as_the_page_reads_it();
  const std::string good = bytes_of("good");
  // The offsets used below reach 70, and the cuts need a file long enough that each one really
  // shortens it.
  ASSERT_GT(good.size(), 200u);

  struct Case {
    std::string label;
    std::string bytes;
    const char* error;
  };
  std::vector<Case> cases;
  for (std::size_t i = 0; i < 20; ++i) {
    // With 1000 bytes, i = 0 gives 0, i = 1 gives 50 + 1 = 51 and i = 19 gives 950 + 1 = 951. The
    // added 0, 1 or 2 keeps the cuts from all falling on even twentieths, and it stays below the
    // twentieth that is still missing.
    const std::size_t length = good.size() * i / 20 + (i % 3);  // from nothing to the last byte missing
    cases.push_back({"cut at " + std::to_string(length), good.substr(0, length), "this save is damaged"});
  }
  // The version is at bytes 8 to 11, its check at 12 to 15 and the header's check at 56 to 63. So
  // 9 hits the version, 13 the version's check, 30 the part the header's check covers, and 70 and
  // the later offsets what follows it.
  for (const std::size_t offset : {std::size_t{3}, std::size_t{9}, std::size_t{13}, std::size_t{30}, std::size_t{70},
                                   good.size() / 2, good.size() - 1}) {
    std::string flipped = good;
    // One bit changes. At offset 9 this makes another version number, but its check no longer
    // fits, so the file counts as damaged and not as one from a newer version.
    flipped[offset] = static_cast<char>(flipped[offset] ^ 0x10);
    cases.push_back({"byte " + std::to_string(offset) + " flipped", flipped, "this save is damaged"});
  }
  cases.push_back({"a byte too many", good + "x", "this save is damaged"});
  cases.push_back({"a text file", "Dear diary, today I saved my game.\n", "this file is not a Kavro save"});
  // The same bytes under another format version, with the version's check right.
  const auto with_version = [&](std::uint32_t version) {
    // Changes just the first 16 bytes and leaves the header's check at byte 56 as it was. The
    // version errors expected below thus also show that the version is judged before that check.
    std::string bytes = good;
    std::memcpy(bytes.data() + 8, &version, 4);
    const std::uint32_t check = XXH32(bytes.data(), 12, 0);
    std::memcpy(bytes.data() + 12, &check, 4);
    return bytes;
  };
  const std::string newer = with_version(save_format_version + 1);
  cases.push_back({"a newer version", newer, "this save is from a newer version of Kavro"});
  cases.push_back({"an older version", with_version(oldest_save_format_version - 1),
                   "this save is from an older version of Kavro, whose games this one cannot continue"});

  // A version 2 file is a version 3 file without seats, and a version 3 file a version 4 file whose
  // game ends with the customers' units: it still loads (its header checked whole), without the
  // market's counts until its next month.
  ASSERT_EQ(ok("Save_game", "[\"now\"]"), "null");
  // Gives the running game as a Game_state, from which the older file is built.
  const auto saved = read_save(save_path("now"));
  ASSERT_TRUE(saved) << saved.error();
  std::string counts;
  // Encodes the market's counts alone to learn how many bytes they take. They stand at the end of
  // an encoded game, so cutting that many bytes off leaves the game as the older format wrote it.
  binary::Writer(counts).put(saved->market_counts);
  const std::string game_bytes = encode_game(*saved);
  // Writing the shortened game through write_save makes the rest of the header fit it, so just the
  // version and the two checks that cover it are left to patch.
  ASSERT_TRUE(write_save(save_path("version_2"), {summarize(*saved, "version_2", false),
                                                  game_bytes.substr(0, game_bytes.size() - counts.size())}));
  std::string version_2 = bytes_of("version_2");
  const std::uint32_t two = 2;
  std::memcpy(version_2.data() + 8, &two, 4);
  const std::uint32_t version_check = XXH32(version_2.data(), 12, 0);
  std::memcpy(version_2.data() + 12, &version_check, 4);
  // This has to come after the version's check is stored, since the 56 bytes hashed here include
  // bytes 12 to 15. Done the other way round, the header would not match its own check.
  const std::uint64_t header_check = XXH3_64bits(version_2.data(), 56);
  std::memcpy(version_2.data() + 56, &header_check, 8);
  write_bytes("version_2", version_2);
  EXPECT_EQ(ok("Load_game", "[\"version_2\"]"), "1");
  EXPECT_FALSE(record<Market_research>("Get_market_research", "[0]").Counted);
  // Loading version_2 replaced the running game with one that lacks the counts. This load puts the
  // full game back before the damaged files are tried.
  ASSERT_EQ(ok("Load_game", "[\"now\"]"), "1");
  EXPECT_TRUE(record<Market_research>("Get_market_research", "[0]").Counted);
  std::filesystem::remove(save_path("now"));
  std::filesystem::remove(save_path("version_2"));
  // Makes sure the detour through the older format left nothing behind, as the loop below compares
  // with the same text.
  ASSERT_EQ(last_month_as_the_page_reads_it(), before);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case goes under the same name, so each file replaces the last and one broken entry is
    // in the list at a time.
    write_bytes("broken", c.bytes);
    EXPECT_EQ(failure("Load_game", "[\"broken\"]"), c.error);
    EXPECT_EQ(last_month_as_the_page_reads_it(), before);
    // The list tells it by the same checks, the game's checksum included, without unpacking it.
    const auto listed = record<List<Save_summary>>("List_saves");
    const auto broken = std::ranges::find(listed, std::string("broken"), &Save_summary::Name);
    ASSERT_NE(broken, listed.end());
    EXPECT_EQ(broken->Problem, c.error);
    EXPECT_FALSE(broken->Saved_at.empty()) << "a save that cannot be loaded still has a time to be ordered by";
    // Saves with a problem are listed after those without one, whatever their time.
    EXPECT_EQ(listed.back().Name, "broken");
  }
  std::filesystem::remove(save_path("broken"));
  // A folder under a save's name exists but cannot be read as a file, which must give another
  // error than a name that is not there.
  std::filesystem::create_directory(save_path("broken"));
  EXPECT_EQ(failure("Load_game", "[\"broken\"]"), "this save cannot be read");
  EXPECT_EQ(failure("Load_game", "[\"missing\"]"), "this save does not exist");
  EXPECT_EQ(last_month_as_the_page_reads_it(), before);

  // The listing shows the broken ones with their problem, after the good ones.
  std::filesystem::remove(save_path("broken"));
  write_bytes("broken", newer);
  const auto saves = record<List<Save_summary>>("List_saves");
  ASSERT_GE(saves.size(), 2u);
  const auto listed_good = std::ranges::find(saves, std::string("good"), &Save_summary::Name);
  ASSERT_NE(listed_good, saves.end());
  EXPECT_EQ(listed_good->Problem, "");
  EXPECT_EQ(saves.back().Name, "broken");
  EXPECT_EQ(saves.back().Problem, "this save is from a newer version of Kavro");
}

TEST_F(Saves_test, AFileOver256MiBIsRefusedBeforeItIsRead) {
  new_game(500);
  play_month();
  ASSERT_EQ(ok("Save_game", "[\"huge\"]"), "null");
  const std::string before = last_month_as_the_page_reads_it();
  // A save's bytes, then a hole up to 2 GB: read whole, it would take 2 GB of memory.
  std::filesystem::resize_file(save_path("huge"), std::uintmax_t{2} << 30);
  // The size has to be checked before the contents: a whole read would also end in a refusal, but
  // with the error for a damaged save.
  EXPECT_EQ(failure("Load_game", "[\"huge\"]"), "this save is larger than 256 MiB");
  EXPECT_EQ(last_month_as_the_page_reads_it(), before);
  // Lets the month's autosave finish, so that it is not still writing while the folder is listed.
  app_.wait_for_autosave();
  const auto listed = record<List<Save_summary>>("List_saves");
  const auto huge = std::ranges::find(listed, std::string("huge"), &Save_summary::Name);
  ASSERT_NE(huge, listed.end());
  EXPECT_EQ(huge->Problem, "this save is larger than 256 MiB");
  // At the limit itself the file is read, and found damaged by its length.
  std::filesystem::resize_file(save_path("huge"), most_save_bytes);
  // The limit itself is allowed, so the size error gives way to the one for damage: the file is
  // far longer than the save it starts with.
  EXPECT_EQ(failure("Load_game", "[\"huge\"]"), "this save is damaged");
}

TEST_F(Saves_test, AWriteStoppedAtAnyStepLeavesALoadableSave) {
  Sim_config config;
  ASSERT_TRUE(json::read_text(shipped_sim_config_with_population(1'000), config));
  Game_state game = New_game(1, "crash", config, 11).value();
  const std::filesystem::path path = folder_.saves() / "crash.kavsave";
  ASSERT_TRUE(write_save(path, {summarize(game, "crash", false), encode_game(game)}));
  // Both encodings are kept so that each stopped write can be traced to the game it left:
  // old_bytes before the month, new_bytes after it.
  const std::string old_bytes = encode_game(game);
  game.Current_decisions[0] = sensible_decisions();
  game.Decisions_submitted[0] = true;
  ASSERT_TRUE(game.Simulate_step());
  const std::string new_bytes = encode_game(game);

  for (const Write_step step : {Write_step::temporary_written, Write_step::temporary_flushed, Write_step::renamed,
                                Write_step::folder_flushed}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The last argument makes write_save stop at that step and report failure, as if the program
    // had ended there.
    EXPECT_FALSE(write_save(path, {summarize(game, "crash", false), new_bytes}, step));
    const auto loaded = read_save(path);
    ASSERT_TRUE(loaded) << loaded.error();
    const std::string bytes = encode_game(*loaded);
    // The rename is the turning point. Stopped at temporary_written or temporary_flushed, the path
    // still holds the old game; from renamed on it holds the new one, even though write_save
    // reported failure. The comparison needs the steps declared in the order they happen.
    EXPECT_EQ(bytes, step < Write_step::renamed ? old_bytes : new_bytes);
    // Put the old save back for the next step.
    Game_state old = *decode_game(old_bytes);
    // Without this, the rounds after the rename would start from the new save, and the old one
    // could no longer be told apart.
    ASSERT_TRUE(write_save(path, {summarize(old, "crash", false), old_bytes}));
  }
  // What the stopped writes left behind is never listed as a save.
  App app(folder_.path(), folder_.saves());
  const List<Save_summary> saves = app.List_saves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].Name, "crash");
}

TEST_F(Saves_test, NamesThatCouldLeaveTheSavesFolderAreRefused) {
  new_game(500);
  // The names are pasted into JSON, so the four backslashes in the source reach the service as
  // one. The long name has 65 characters. The last four are Windows device names, which Windows
  // reserves in any letter case and also with an extension.
  for (const char* name :
       {"", "../escape", "a/b", "a\\\\b", ".hidden", "trailing ", "trailing.", " leading", "semi;colon",
        "0123456789012345678901234567890123456789012345678901234567890123x", "con", "NUL.old", "Com1", "lpt9 .x"}) {
    const std::string argument = std::string("[\"") + name + "\"]";
    EXPECT_EQ(failure("Save_game", argument), "invalid save name") << name;
    EXPECT_EQ(failure("Load_game", argument), "invalid save name") << name;
    EXPECT_EQ(failure("Delete_save", argument), "invalid save name") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.saves().parent_path().parent_path() / "escape.kavsave"));
  EXPECT_EQ(ok("Save_game", "[\"My game (1).v2\"]"), "null");
  // A name that merely begins with a device name is allowed: "con" is refused, "console" is not.
  EXPECT_EQ(ok("Save_game", "[\"console\"]"), "null");
}

TEST_F(Saves_test, ListAndDeleteSaves) {
  // Before a game is started there is nothing to save, and the list is an empty array and not an
  // error.
  EXPECT_EQ(failure("Save_game", "[\"early\"]"), "game hasn't loaded yet");
  EXPECT_EQ(ok("List_saves"), "[]");
  new_game(500);
  play_month();
  ASSERT_EQ(ok("Save_game", "[\"first\"]"), "null");
  app_.wait_for_autosave();
  const auto saves = record<List<Save_summary>>("List_saves");
  const auto first = std::ranges::find(saves, std::string("first"), &Save_summary::Name);
  ASSERT_NE(first, saves.end());
  EXPECT_EQ(first->Company_name, "Unnamed Company");
  EXPECT_EQ(first->Month, 0);
  EXPECT_EQ(first->Balance, record<double>("Get_bank_balance", "[0]"));
  // The time differs on every run, so just its length is compared with that of a sample in the
  // same form.
  EXPECT_EQ(first->Saved_at.size(), std::string("2026-12-14T10:59:44Z").size());
  EXPECT_FALSE(first->Autosave);
  EXPECT_TRUE(first->Problem.empty());

  EXPECT_EQ(ok("Delete_save", "[\"first\"]"), "null");
  // A second delete is an error, not a silent success.
  EXPECT_EQ(failure("Delete_save", "[\"first\"]"), "this save does not exist");
  EXPECT_EQ(failure("Load_game", "[\"first\"]"), "this save does not exist");
}

TEST_F(Saves_test, AutosavesKeepTheNewestGamesTheSettingSays) {
  // Written before the first new_game, whose Initial_app_load reads the setting.
  std::ofstream(folder_.saves().parent_path() / "config" / "config.json") << R"({"Autosave_games": 2})";
  std::set<std::int64_t> games;
  for (int game = 0; game < 4; ++game) {
    new_game(300);
    play_month();
    app_.wait_for_autosave();
    // The ids are collected while the games are still listed, because the autosaves of older games
    // are pruned as new ones begin. Four different ids at the end show that no game reused
    // another's.
    for (const Save_summary& save : record<List<Save_summary>>("List_saves")) games.insert(save.Game_id);
  }
  ASSERT_EQ(ok("Save_game", "[\"manual\"]"), "null");
  // One more month makes another autosave, and with it another chance to prune, now that a manual
  // save is in the folder.
  play_month();
  app_.wait_for_autosave();
  std::set<std::int64_t> kept;
  std::size_t manual = 0;
  for (const Save_summary& save : record<List<Save_summary>>("List_saves")) {
    // Counts games and not files, as one game can have several autosaves.
    if (save.Autosave) kept.insert(save.Game_id);
    manual += save.Name == "manual" ? 1 : 0;
  }
  EXPECT_EQ(games.size(), 4u);
  EXPECT_EQ(kept.size(), 2u) << "the running game and the one before";
  EXPECT_EQ(manual, 1u) << "a manual save is never pruned";

  std::ofstream(folder_.saves().parent_path() / "config" / "config.json") << R"({"Autosave_games": 0})";
  EXPECT_EQ(failure("Initial_app_load"), "error in config.json: Autosave_games must be 1 or more");
}

TEST_F(Saves_test, CleanUpTouchesOnlyWhatIsLeftOverOrAsked) {
  new_game(300);
  play_month();
  app_.wait_for_autosave();
  // A temporary file a crash left long ago goes when the service starts; one being written stays.
  const std::filesystem::path stale = folder_.saves() / ".crash.kavsave.4242.0.tmp";
  const std::filesystem::path fresh = folder_.saves() / ".busy.kavsave.4243.0.tmp";
  std::ofstream(stale) << "half";
  std::ofstream(fresh) << "half";
  // One minute past the age limit is enough to count as left over, while the other file has just
  // been written and is far below it.
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - stale_temporary_age - std::chrono::minutes(1));
  {
    // The clean-up happens as an App is made, so a second one over the same folders stands in for
    // a restart.
    App restarted(folder_.path(), folder_.saves());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
  }

  // A manual save cannot take a name an autosave could have.
  const std::string autosave = record<List<Save_summary>>("List_saves")[0].Name;
  // Besides a real autosave's name, the reserved beginning is refused in other letter cases and
  // with any ending, so "autosave-mine" is taken as well.
  for (const std::string& name : {autosave, std::string("AutoSave-1f-2"), std::string("autosave-mine")}) {
    EXPECT_EQ(failure("Save_game", "[\"" + name + "\"]"), "this name is kept for autosaves") << name;
  }
  // The reserved names limit saving only: an autosave can be loaded, and below also deleted, by
  // its name.
  EXPECT_EQ(ok("Load_game", "[\"" + autosave + "\"]"), "0");

  // Delete_save removes save files only.
  std::filesystem::create_directory(save_path("folder"));
  EXPECT_EQ(failure("Delete_save", "[\"folder\"]"), "this is not a save file");
  EXPECT_TRUE(std::filesystem::is_directory(save_path("folder")));
  EXPECT_EQ(ok("Delete_save", "[\"" + autosave + "\"]"), "null");
}

TEST_F(Saves_test, TheAutosaveKeepsTheLastThreeMonthsOfTheGame) {
  new_game(2'000);
  // Five months are steps 0 to 4, and the autosaves of steps 0 and 1 have to make room for the
  // later ones.
  for (int month = 0; month < 5; ++month) play_month();
  app_.wait_for_autosave();
  const auto saves = record<List<Save_summary>>("List_saves");
  std::set<std::int64_t> months;
  for (const Save_summary& save : saves) {
    EXPECT_TRUE(save.Autosave);
    months.insert(save.Month);
  }
  EXPECT_EQ(months, (std::set<std::int64_t>{2, 3, 4}));
  const std::string now = last_month_as_the_page_reads_it();
  const auto newest = std::ranges::max_element(saves, {}, &Save_summary::Month);
  ASSERT_EQ(ok("Load_game", "[\"" + newest->Name + "\"]"), "4");
  EXPECT_EQ(last_month_as_the_page_reads_it(), now);

  // A new game gets slots of its own.
  ASSERT_EQ(ok("New_simulation"), "-1");
  play_month();
  app_.wait_for_autosave();
  // The three autosaves of the first game stay and the new game adds one, which makes four.
  EXPECT_EQ(record<List<Save_summary>>("List_saves").size(), 4u);
}

TEST_F(Saves_test, AFailedAutosaveIsAWarningAndIsTriedAgainAfterTheNextMonth) {
  new_game(500);
  // Reads the messages afresh at each call and keeps those that mention an autosave, so the counts
  // below follow what the game holds at that moment.
  const auto warnings = [&] {
    std::vector<Message> found;
    for (const Message& message : record<List<Message>>("Get_messages", "[0]")) {
      if (message.Text.find("autosave") != std::string::npos) found.push_back(message);
    }
    return found;
  };
  {
    // The folder is read-only for this block alone; the months after it need to write there again.
    const Read_only_folder read_only(folder_.saves());
    if (!read_only.holds()) GTEST_SKIP() << "this file system lets the test's user write into any folder";
    EXPECT_EQ(play_month(), "0");  // the month stands
    const std::string problem = record<std::string>("Get_autosave_problem");
    EXPECT_TRUE(problem.starts_with("the save could not be written: ")) << problem;
    const std::vector<Message> told = warnings();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].Step, 0);
    EXPECT_EQ(told[0].Severity, "warning");
    // The message counts months from 1 while Step counts from 0, so step 0 is told as month 1.
    EXPECT_EQ(told[0].Text, "Month 1: the autosave failed (" + problem + "); it is tried again after the next month.");
  }
  // Once the folder can be written again, the next month's autosave goes through.
  EXPECT_EQ(play_month(), "1");
  // A successful autosave clears the current problem but not the message, which belongs to the
  // month it was given in.
  EXPECT_EQ(record<std::string>("Get_autosave_problem"), "");
  EXPECT_EQ(warnings().size(), 1u) << "the warning of the first month stays";
  const auto saves = record<List<Save_summary>>("List_saves");
  ASSERT_EQ(saves.size(), 1u);
  // The failed autosave of step 0 is not made up for later: the one save in the folder is that of
  // step 1.
  EXPECT_EQ(saves[0].Month, 1);
  // Undoing a month whose autosave failed forgets its warning with it.
  {
    const Read_only_folder read_only(folder_.saves());
    EXPECT_EQ(play_month(), "2");
    EXPECT_NE(record<std::string>("Get_autosave_problem"), "");
  }
  EXPECT_EQ(warnings().size(), 2u);
  ASSERT_EQ(ok("Revert_simulation"), "1");
  // The undone step 2 takes its warning along, and the one from step 0 remains.
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].Step, 0);
}

}  // namespace
}  // namespace kavro::service_testing
