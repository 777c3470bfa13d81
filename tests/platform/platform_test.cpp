// The operating system's services as the game uses them, and a data folder whose name is not ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "cmake/embed/embedded_files.h"
#include "platform/platform.h"
#include "platform/socket.h"
#include "service/app/app.h"
#include "service/app/method_table.h"
#include "service/setup/startup.h"

namespace fs = std::filesystem;
namespace platform = kavro::platform;

namespace {

// Binary mode keeps CR LF as it is on disk, so callers compare byte for byte. A file that cannot
// be opened reads as an empty string, not as an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary folder, removed afterwards.
class Temporary_folder : public testing::Test {
 protected:
  Temporary_folder() {
    // The folder is named after the test alone, without its suite, so two tests of the same name
    // in different suites would share one.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("kavro-platform-" + std::string(test->name()));
    // Clears what an interrupted run left behind, since the destructor did not run then.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~Temporary_folder() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST(Platform, reports_the_machine) {
  EXPECT_GE(platform::processor_count(), 1u);
  // 64 << 20 is 67,108,864 bytes, a floor of 64 MiB.
  EXPECT_GT(platform::memory_bytes(), std::uint64_t{64} << 20);
  const std::tm epoch_day = platform::local_time(86400 * 365);  // 1971-01-01 00:00 UTC
  // tm_year counts from 1900. West of UTC this moment is still 31 December 1970, giving 70;
  // elsewhere it is 1 January 1971, giving 71.
  EXPECT_TRUE(epoch_day.tm_year == 70 || epoch_day.tm_year == 71) << epoch_day.tm_year;
  const auto executable = platform::executable_path();
  ASSERT_TRUE(executable.has_value()) << executable.error();
  EXPECT_TRUE(executable->is_absolute());
  EXPECT_TRUE(fs::is_regular_file(*executable)) << platform::path_text(*executable);
}

TEST(Platform, keeps_a_listening_port_to_itself) {
  // Port 0 lets the system pick a free port, so the test does not depend on a fixed one being
  // unused. The number picked is read back from the socket below.
  const auto first = platform::listen_on_loopback(0, 16);
  ASSERT_TRUE(first.has_value()) << first.error();
  const int port = platform::listening_port(*first);
  EXPECT_GT(port, 0);
  // The first socket is still open here, so listening on the same port again has to fail.
  const auto second = platform::listen_on_loopback(port, 16);
  EXPECT_FALSE(second.has_value());
  // Reached when the expectation above has failed; the extra socket is closed so that it does not
  // stay open for later tests.
  if (second) platform::close_socket(*second);
  EXPECT_FALSE(platform::accept_connection(*first).has_value());  // nobody waits, and it does not block
  platform::close_socket(*first);
}

TEST(Platform, a_wakeup_interrupts_a_wait_until_cleared) {
  using namespace std::chrono_literals;
  platform::Wakeup wakeup;
  ASSERT_TRUE(wakeup.valid());
  platform::Watched_socket watched[] = {{wakeup.waitable()}};
  // A wait of 0 ms is a poll. Its result is true although nothing is ready: running out of time is
  // not an error, and readiness is told by the ready flag alone.
  ASSERT_TRUE(platform::wait_until_readable(watched, 0ms));
  EXPECT_FALSE(watched[0].ready);
  // Two signals against one clear further down: signals do not add up, so a single clear ends them
  // both. They also come before the wait, which must still notice them.
  wakeup.signal();
  wakeup.signal();
  // The 10 s are a bound for a failing run; the signal is already pending when the wait begins.
  ASSERT_TRUE(platform::wait_until_readable(watched, 10s));
  EXPECT_TRUE(watched[0].ready);
  wakeup.clear();
  ASSERT_TRUE(platform::wait_until_readable(watched, 0ms));
  EXPECT_FALSE(watched[0].ready);
}

TEST(Platform, gives_zeroed_pages_that_can_be_written) {
  // 5 << 20 is 5,242,880 bytes, which is 1,280 pages of 4,096.
  constexpr std::size_t bytes = std::size_t{5} << 20;
  const platform::Page_block block = platform::allocate_pages(bytes);
  ASSERT_NE(block.data, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data) % 4096, 0u);
  auto* first = static_cast<unsigned char*>(block.data);
  EXPECT_TRUE(std::all_of(first, first + bytes, [](unsigned char byte) { return byte == 0; }));
  // Writing the first and the last byte shows that the block can be written at both ends; 1 + 2
  // gives the 3 expected below.
  first[0] = 1;
  first[bytes - 1] = 2;
  EXPECT_EQ(first[0] + first[bytes - 1], 3);
  platform::release_pages(block);
}

TEST(Platform, path_text_is_utf8_both_ways) {
  // The bytes are spelled out so that the test does not depend on the encoding the compiler
  // assumes for the source. The space after \xBC also ends that escape, which would otherwise take
  // in further hex digits.
  const std::string name = "Kavro \xC3\xBC \xCE\xA9";  // Kavro ü Ω
  const fs::path path = platform::path_from_text(name);
  // A path made from a u8 literal is read as UTF-8 on every platform, so it serves as a reference
  // that does not pass through path_from_text.
  EXPECT_EQ(path, fs::path(u8"Kavro \u00fc \u03a9"));
  EXPECT_EQ(platform::path_text(path), name);
}

#ifndef _WIN32
TEST(Platform, the_users_data_folder_follows_the_xdg_rules) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    const char* folder;  // null: no folder
  };
  // An absolute XDG_DATA_HOME wins, then an absolute HOME with .local/share added. An unset, empty
  // or relative value counts as absent, and with neither left there is an error. The expected
  // texts end in a slash because they are compared as strings.
  const Case cases[] = {
      {"/data/ada", "/home/ada", "/data/ada/kavro/"},
      {nullptr, "/home/ada", "/home/ada/.local/share/kavro/"},
      {"", "/home/ada", "/home/ada/.local/share/kavro/"},
      {"data/ada", "/home/ada", "/home/ada/.local/share/kavro/"},  // relative: ignored
      {"/data/ada", nullptr, "/data/ada/kavro/"},
      {nullptr, nullptr, nullptr},
      {"data", "home/ada", nullptr},
  };
  for (const Case& c : cases) {
    const auto folder = platform::xdg_data_folder(c.xdg_data_home, c.home);
    // A null pointer must not be turned into a std::string, so an unset variable is shown as a
    // word in the failure message.
    const std::string given =
        std::string(c.xdg_data_home ? c.xdg_data_home : "(unset)") + ", " + (c.home ? c.home : "(unset)");
    if (c.folder) {
      ASSERT_TRUE(folder.has_value()) << given << ": " << folder.error();
      EXPECT_EQ(folder->string(), c.folder) << given;
    } else {
      // This has to be an ASSERT: error() may not be called on a result that holds a folder.
      ASSERT_FALSE(folder.has_value()) << given;
      EXPECT_EQ(folder.error(), "neither XDG_DATA_HOME nor HOME names an absolute folder");
    }
  }
}
#endif

using Create_new_file = Temporary_folder;

TEST_F(Create_new_file, writes_bytes_unchanged_and_never_overwrites) {
  const fs::path file = root_ / "settings.json";
  // The CR LF pairs would come back changed if the file were written in text mode on Windows.
  const std::string bytes = "{\r\n  \"Test\": 1\n}\r\n\0end";
  ASSERT_TRUE(platform::create_new_file(file, bytes));
  EXPECT_EQ(read_file(file), bytes);
  // The second call must fail and leave the first contents in place, which the next line reads
  // back.
  EXPECT_FALSE(platform::create_new_file(file, "other"));
  EXPECT_EQ(read_file(file), bytes);
  // A missing parent folder is a failure too; it is not created on the way.
  EXPECT_FALSE(platform::create_new_file(root_ / "missing folder" / "x.json", "x"));
}

using Non_ascii_data_folder = Temporary_folder;

// A player's folder such as "C:\Spiele\Kavro ü Ω": the settings are copied there byte for byte,
// the game reads them back, and an error names the folder in UTF-8.
TEST_F(Non_ascii_data_folder, holds_the_settings_and_the_game_reads_them) {
  // Appending an empty path adds a trailing separator. The error text expected further down joins
  // the folder and "simulation/..." directly and relies on it.
  const fs::path data_folder = root_ / "Spiele" / platform::path_from_text("Kavro \xC3\xBC \xCE\xA9") / "";
  fs::create_directories(data_folder);
  kavro::ensure_settings(data_folder);
  for (const auto& file : kavro::settings_files())
    EXPECT_EQ(read_file(data_folder / platform::path_from_text(file.path)), file.bytes) << file.path;

  kavro::App app(data_folder / "simulation/");
  const kavro::Method_table methods(app);
  const auto loaded = methods.call("Initial_app_load", "[]");
  ASSERT_TRUE(loaded.has_value()) << loaded.error().text;
  EXPECT_EQ(*loaded, "null");

  // The same App has just loaded this file. Removing it shows that the next load reads the disk
  // again instead of relying on what it already holds.
  fs::remove(data_folder / "simulation" / "config" / "sim_config.json");
  const auto missing = methods.call("Initial_app_load", "[]");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().text, "error loading sim_config.json at '" + platform::path_text(data_folder) +
                                      "simulation/config/sim_config.json'");
  // The expectation above builds its text with path_text, so a wrong conversion could appear on
  // both sides. Here the UTF-8 bytes are checked literally.
  EXPECT_NE(missing.error().text.find("Kavro \xC3\xBC \xCE\xA9"), std::string::npos);
}

#ifndef _WIN32
// xdg-open is looked up on PATH: a stand-in there writes down the folder it was given.
TEST(Platform, opens_a_folder_with_xdg_open_without_waiting_for_it) {
  const std::filesystem::path bin = std::filesystem::temp_directory_path() / "kavro_open_folder_test";
  std::filesystem::remove_all(bin);
  std::filesystem::create_directories(bin);
  const std::filesystem::path written = bin / "opened.txt";
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream script(bin / "xdg-open");
    // The script writes to a .tmp file and then renames it, so opened.txt appears with its
    // contents complete. mv has an absolute path because PATH holds just the test's folder at that
    // point.
    script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << written.string() << ".tmp\"\n/bin/mv \"" << written.string()
           << ".tmp\" \"" << written.string() << "\"\n";
  }
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string before setenv, which may invalidate the pointer getenv returned.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);
  // The space in the name shows that the folder arrives as one argument and is not split by a
  // shell.
  const auto opened = platform::open_in_file_manager("/some folder/saves");
  ::setenv("PATH", "", 1);
  EXPECT_FALSE(platform::open_in_file_manager("/x").has_value()) << "no xdg-open on an empty PATH";
  ::setenv("PATH", old_path.c_str(), 1);
  // Asserted after PATH is restored: an ASSERT that fails returns at once and would leave the
  // changed PATH to the tests after it.
  ASSERT_TRUE(opened.has_value()) << opened.error();
  // The call does not wait for the program it starts, so the file may appear later. The loop
  // watches for it for at most 20 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(written) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  std::ifstream in(written);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(argument, "/some folder/saves");
  std::filesystem::remove_all(bin);
}
#endif

}  // namespace
