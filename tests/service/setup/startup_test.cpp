// Start-up run as a real program in temporary folders: first start, edited and deleted settings, links, failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "cmake/embed/embedded_files.h"

namespace fs = std::filesystem;

namespace {

// Copies the startup_probe program into a temporary folder, runs it through the shell and checks
// its exit status, its output and the files it leaves. The program finds its data folder from its
// own place and the environment, which is why it runs as a separate process and not as a call
// within the test. SetUp prepares the folder, run() gathers the results in a Finished, and the
// tests compare the created files with the embedded ones from settings_files(). Several tests
// start the program twice, changing the folder in between, to see what a later start keeps or
// restores.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// The path quoted for the shell.
std::string quoted(const fs::path& path) {
  // The text is put between single quotes without escaping, so the path must not hold a single
  // quote itself.
  std::string text(1, '\'');
  text += path.string();
  text += '\'';
  return text;
}

// What a finished program left behind.
struct Finished {
  // Stays at -1 when the shell did not end by a normal exit, so it cannot be mistaken for a status
  // a program passed on.
  int exit_status = -1;  ///< the status passed to exit
  std::string out;       ///< standard output
  std::string err;       ///< standard error
};

class Startup : public testing::Test {
 protected:
  // The program is copied because it puts its data beside itself: run from the build folder, it
  // would write there, and the tests would share one folder.
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(game_);
    fs::copy_file(STARTUP_PROBE, program_);
  }
  void TearDown() override {
    std::error_code ignored;  // a test may have left the program's folder read-only
    // Entries cannot be removed from a folder without write permission, so the owner's rights come
    // back before remove_all.
    fs::permissions(game_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_);
  }

  // Runs a shell command line (the program's path quoted in it by the caller).
  Finished run(const std::string& command) const {
    const fs::path err_file = root_ / "stderr.txt";
    // The pipe carries standard output alone, so standard error goes to a file. The brackets make
    // that hold for the whole command line, also when it consists of several commands.
    FILE* pipe = ::popen(("(" + command + ") 2>" + quoted(err_file)).c_str(), "r");
    Finished finished;
    char buffer[256];
    // Reads to the end of the output before pclose, so a program with much to say is not stopped
    // by a full pipe. fread returns 0 at the end.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) finished.out.append(buffer, n);
    const int status = ::pclose(pipe);
    finished.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose has waited for the shell, when the messages are complete.
    finished.err = read_file(err_file);
    return finished;
  }
  Finished start() const { return run(quoted(program_)); }

  // Links in the temporary folder's path are resolved, as the program prints its real folder, and
  // the slash at the end is part of what it prints. The folder has to exist.
  std::string game_folder() const { return fs::canonical(game_).string() + "/"; }

  // A fresh folder per test.
  const fs::path root_ = fs::temp_directory_path() / ("kavro-startup-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
  const fs::path game_ = root_ / "game";            // the folder holding the program
  const fs::path program_ = game_ / "kavro-probe";  // the program, copied here for each test
  // SetUp does not create this one: whether it exists is what decides if a start writes the
  // settings.
  const fs::path config_ = game_ / "simulation" / "config";
};

// Also pins the order of the list, which other tests rely on by taking config.json at 0 and
// sim_config.json at 1.
TEST(Settings_files, are_embedded_byte_for_byte_with_their_crlf) {
  ASSERT_EQ(kavro::settings_files().size(), 5u);
  EXPECT_EQ(kavro::settings_files()[3].path, "simulation/defaults/decisions.json");
  EXPECT_EQ(kavro::settings_files()[4].path, "simulation/defaults/rules.json");
  for (const auto& file : kavro::settings_files())
    EXPECT_EQ(file.bytes, read_file(fs::path(KAVRO_SOURCE_DIR) / file.path)) << file.path;
  const auto& sim_config = kavro::settings_files()[1];
  EXPECT_EQ(sim_config.path, "simulation/config/sim_config.json");
  EXPECT_EQ(sim_config.bytes.size(), 1827u);
  EXPECT_TRUE(sim_config.bytes.ends_with("}\r\n"));
  // As many carriage returns as line feeds: a conversion of the line ends on the way would upset
  // the balance.
  EXPECT_EQ(std::ranges::count(sim_config.bytes, '\n'), std::ranges::count(sim_config.bytes, '\r'));
  EXPECT_EQ(kavro::settings_files()[0].bytes, "{\r\n  \"Test\": 1,\r\n  \"Autosave_games\": 5\r\n}\r\n");
}

TEST_F(Startup, first_start_creates_the_settings_beside_the_program) {
  // With an empty umask the permissions are exactly those the program asks for. Under the common
  // 022, a file created with 0666 would come out as 0644 and hide the difference.
  const Finished finished = run("umask 000; " + quoted(program_));
  ASSERT_EQ(finished.exit_status, 0) << finished.err;
  EXPECT_EQ(finished.out, game_folder() + "\n");
  EXPECT_EQ(finished.err, "");
  for (const char* folder : {"simulation", "simulation/config", "simulation/defaults"})
    EXPECT_EQ(fs::status(game_ / folder).permissions(), fs::perms::all) << folder;
  for (const auto& file : kavro::settings_files()) {
    EXPECT_EQ(read_file(game_ / file.path), file.bytes) << file.path;
    const fs::perms read_write = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    EXPECT_EQ(fs::status(game_ / file.path).permissions(), read_write) << file.path;
  }
}

TEST_F(Startup, an_existing_config_folder_is_left_as_the_player_made_it) {
  ASSERT_EQ(start().exit_status, 0);
  write_file(config_ / "sim_config.json", "{\"Population_size\": 10}");
  // The config folder itself is still there, so the second start must neither restore this file
  // nor touch the edited one.
  fs::remove(config_ / "config.json");

  const Finished second = start();
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(read_file(config_ / "sim_config.json"), "{\"Population_size\": 10}");
  EXPECT_FALSE(fs::exists(config_ / "config.json"));
}

TEST_F(Startup, a_deleted_config_folder_comes_back_and_the_copy_stops_at_an_existing_file) {
  ASSERT_EQ(start().exit_status, 0);
  fs::remove_all(config_);
  // Now the config folder is gone but a file in defaults is not. The two config files come earlier
  // in the list and are written again; the copy then meets this file, leaves it alone and still
  // ends with status 0 and no message.
  write_file(game_ / "simulation/defaults/company.json", "mine");

  const Finished second = start();
  EXPECT_EQ(second.exit_status, 0);
  EXPECT_EQ(second.out, game_folder() + "\n");
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(read_file(config_ / "config.json"), kavro::settings_files()[0].bytes);
  EXPECT_EQ(read_file(config_ / "sim_config.json"), kavro::settings_files()[1].bytes);
  EXPECT_EQ(read_file(game_ / "simulation/defaults/company.json"), "mine");
}

TEST_F(Startup, a_link_with_another_name_still_finds_the_programs_folder) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_symlink(program_, elsewhere / "game");

  // By the link's path, and by its bare name found on PATH (no folder, no extension).
  for (const std::string& command : {quoted(elsewhere / "game"), "cd /; PATH=" + quoted(elsewhere) + " game"}) {
    // The second command gives the program nothing but the name "game" and another working folder,
    // so neither can lead it to its real place.
    const Finished finished = run(command);
    EXPECT_EQ(finished.exit_status, 0) << command << finished.err;
    EXPECT_EQ(finished.out, game_folder() + "\n") << command;
  }
  EXPECT_TRUE(fs::exists(config_ / "sim_config.json"));
  // The data belongs beside the program the link points to, not beside the link.
  EXPECT_FALSE(fs::exists(elsewhere / "simulation"));
}

TEST_F(Startup, a_config_folder_that_cannot_be_listed_stops_with_a_dated_message) {
  fs::create_directories(game_ / "simulation");
  // A plain file where the folder should be: the path exists, so this is no first start, yet it
  // cannot be listed.
  write_file(config_, "not a folder");

  const Finished finished = start();
  EXPECT_EQ(finished.exit_status, 1);
  EXPECT_EQ(finished.out, "");
  EXPECT_THAT(finished.err,
              testing::ContainsRegex("^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} .*simulation/config"));
  // The start ends before any default is written, so a failure here leaves no half-made set of
  // settings.
  EXPECT_FALSE(fs::exists(game_ / "simulation/defaults"));
}

// The game installed where its user may not write (/usr/bin, say): the data goes to the user's own
// data folder. Root may write anywhere, so as root the program runs as nobody.
TEST_F(Startup, a_read_only_program_folder_keeps_the_data_in_the_users_folder) {
  const fs::path home = root_ / "home";
  fs::create_directories(home / "xdg");
  // The program may run as another user than the one who made these folders, so they are opened to
  // all.
  fs::permissions(home, fs::perms::all, fs::perm_options::add);
  fs::permissions(home / "xdg", fs::perms::all, fs::perm_options::add);
  fs::permissions(game_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // For root the removed write permission would have no effect, and the program would go on
  // writing into its own folder.
  const std::string as_user = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string program = as_user + quoted(program_);
  const std::string home_is = "HOME=" + quoted(home) + " ";

  const Finished xdg = run(home_is + "XDG_DATA_HOME=" + quoted(home / "xdg") + " " + program);
  ASSERT_EQ(xdg.exit_status, 0) << xdg.err;
  // XDG_DATA_HOME comes first even though HOME is set as well, with a folder kavro added to it.
  EXPECT_EQ(xdg.out, (home / "xdg/kavro/").string() + "\n");
  for (const auto& file : kavro::settings_files())
    EXPECT_EQ(read_file(home / "xdg/kavro" / file.path), file.bytes) << file.path;
  EXPECT_FALSE(fs::exists(game_ / "simulation"));

  // Without XDG_DATA_HOME the folder is .local/share under HOME. It does not exist yet, so the
  // program has to create the whole path.
  const Finished plain = run("unset XDG_DATA_HOME; " + home_is + program);
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  EXPECT_EQ(plain.out, (home / ".local/share/kavro/").string() + "\n");
  EXPECT_TRUE(fs::exists(home / ".local/share/kavro/simulation/config/sim_config.json"));

  // With neither variable there is no place left, and the start fails with a message that names
  // the folder and both variables.
  const Finished nowhere = run("unset XDG_DATA_HOME HOME; " + program);
  EXPECT_EQ(nowhere.exit_status, 1);
  EXPECT_EQ(nowhere.out, "");
  EXPECT_THAT(nowhere.err,
              testing::HasSubstr("cannot find the folder for the game's data: the game's folder " + game_folder() +
                                 " is read-only and neither XDG_DATA_HOME nor HOME "
                                 "names an absolute folder"));
}

TEST_F(Startup, a_file_that_cannot_be_written_whole_is_not_left_half_written) {
  // Files may grow to 512 bytes: config.json fits, sim_config.json (1801 bytes) does not.
  const Finished finished = run("ulimit -f 1; trap '' XFSZ; " + quoted(program_));
  EXPECT_EQ(finished.exit_status, 0) << finished.err;
  EXPECT_EQ(read_file(config_ / "config.json"), kavro::settings_files()[0].bytes);
  // The file was begun but did not fit, so it has to be gone: a later start would find the config
  // folder and take a cut-off file for the player's own.
  EXPECT_FALSE(fs::exists(config_ / "sim_config.json"));
  EXPECT_FALSE(fs::exists(game_ / "simulation/defaults"));  // the copy stopped there
}

}  // namespace
