// platform: the operating system's services the game needs, with one implementation per system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kavro::platform {

// Zero-filled pages straight from the system, for arrays of tens of megabytes.
struct Page_block {
  void* data = nullptr;     ///< the first usable byte
  void* mapping = nullptr;  ///< what the system handed out, to be given back
  std::size_t length = 0;   ///< bytes of the mapping
};

// `bytes` of zero-filled memory, aligned to a page boundary (on Linux to 2 MB, advised for huge
// pages); pages are only backed once they are touched. Throws std::bad_alloc.
Page_block allocate_pages(std::size_t bytes);
// Gives a block of allocate_pages back.
void release_pages(const Page_block& block) noexcept;

// The number of logical processors this process may run on (at least 1).
unsigned processor_count();

// Bytes of physical memory of the machine; the largest value when the system does not say.
std::uint64_t memory_bytes();

// The local calendar time of `time`.
std::tm local_time(std::time_t time);

// The calendar time of `time` in UTC.
std::tm utc_time(std::time_t time);

// This process's number, as the system gives it.
std::uint64_t process_id();

// The full path of the running executable, as the system knows it: links and names typed
// without their extension lead to the real file.
[[nodiscard]] std::expected<std::filesystem::path, std::string> executable_path();

// Whether the process may create files in `folder` (not so in /usr/bin or under Program Files
// without administrator rights).
bool can_create_files_in(const std::filesystem::path& folder);

// The game's folder among the user's own data, ending in the separator and created when missing:
// on Linux $XDG_DATA_HOME/kavro/ (xdg_data_folder), on Windows %LOCALAPPDATA%\Kavro\. The error
// says why there is none.
[[nodiscard]] std::expected<std::filesystem::path, std::string> user_data_folder();

// The rule of user_data_folder on Linux, from the values of XDG_DATA_HOME and HOME (null when
// unset): $XDG_DATA_HOME/kavro/ when that is an absolute path, else $HOME/.local/share/kavro/ when
// HOME is one. A relative or empty value counts as unset, as the XDG base directory rules say.
// Creates nothing.
[[nodiscard]] std::expected<std::filesystem::path, std::string> xdg_data_folder(const char* xdg_data_home,
                                                                                const char* home);

// Creates the file `path`, which must not exist yet, readable and writable by everybody (before
// the process's mask), and writes `bytes` unchanged into it. A file whose bytes could not all be
// written is removed again. False when it existed or any step failed.
bool create_new_file(const std::filesystem::path& path, std::string_view bytes);

// The steps of replace_file, in order. A test can stop a write after any of them, as a crash there
// would.
enum class Write_step { temporary_written, temporary_flushed, renamed, folder_flushed };

// Replaces the file `path` with `parts`, written one after another, so that a crash or a power
// loss at any moment leaves either the old file whole or the new one whole: the bytes go into the
// new file `temporary` (which must be in the same folder and not exist), are flushed to disk, and
// the temporary is renamed over `path`; the rename itself is then made to last (on Linux by
// flushing the folder, on Windows by a write-through move). A failed step removes the temporary
// and gives the step's error; `stop_after` ends the write after that step as a crash would,
// leaving what a crash there would leave, and gives "the write was stopped".
[[nodiscard]] std::expected<void, std::string> replace_file(const std::filesystem::path& path,
                                                            const std::filesystem::path& temporary,
                                                            std::span<const std::string_view> parts,
                                                            std::optional<Write_step> stop_after = std::nullopt);

// Opens `folder` in the desktop's file manager (xdg-open on Linux, the Explorer on Windows) and
// returns without waiting for it; the error says why it could not be started.
[[nodiscard]] std::expected<void, std::string> open_in_file_manager(const std::filesystem::path& folder);

// Makes the stop requests of a console program (Ctrl+C, the system's request to end) wait for
// wait_for_stop_request instead of ending the process. Call it before any thread is started.
void catch_stop_requests();
// Blocks until a stop request arrives.
void wait_for_stop_request();

// The standard output and error as they were, open for writing, after everything else the process
// writes to them (a library's trace, printf, std::cerr) has been sent to the null device. For a
// console program whose own output must not mix with that trace. Null streams when a step failed.
struct Console_streams {
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};
Console_streams divert_standard_streams();

// Paths are std::filesystem::path everywhere; as text (messages, command lines, the page) they are
// UTF-8 on every system. Narrow strings on Windows would go through the local code page instead.
inline std::string path_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}
inline std::filesystem::path path_from_text(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace kavro::platform
