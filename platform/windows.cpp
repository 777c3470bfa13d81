// platform on Windows: VirtualAlloc, GetModuleFileNameW, SHGetKnownFolderPath, CreateFileW(CREATE_NEW),
// FlushFileBuffers with a write-through MoveFileExW, console control handlers and ShellExecuteW. Paths go to the
// system as UTF-16, never through the code page.
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace kavro::platform {
namespace {

// Set by a console control event; manual reset, so every waiter sees it.
HANDLE stop_event() {
  // The event is made on the first call and shared by the handler and the waiter; C++ makes this
  // initialisation thread-safe, so whichever comes first creates it.
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

// Windows runs this handler on a thread of its own, so it only signals; the cleanup stays with the
// thread that wait_for_stop_request releases.
BOOL WINAPI on_console_control(DWORD) {
  SetEvent(stop_event());
  return TRUE;  // handled: the waiting thread ends the program in order
}

// Reads the calling thread's last error, so it must run before any other system call that could
// overwrite that number.
std::string system_error_text(const char* what) {
  return std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

Page_block allocate_pages(std::size_t bytes) {
  // Committed pages come zero-filled on first touch; the address is 64 KB aligned.
  void* data = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (data == nullptr) throw std::bad_alloc();
  // The usable address and the address to release are the same here; release_pages works from
  // mapping alone.
  return {.data = data, .mapping = data, .length = bytes};
}

// MEM_RELEASE frees the whole reservation and demands a size of 0 and the base address, which is
// why the block's length is not passed.
void release_pages(const Page_block& block) noexcept { VirtualFree(block.mapping, 0, MEM_RELEASE); }

unsigned processor_count() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  // Counts the processors this process may run on, not those installed: a mask of binary 1011
  // gives 3. Windows can report a zero mask for a process spanning several processor groups, and
  // then the count below is used.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) && process_mask != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process_mask)));
  const unsigned reported = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 for unknown; callers get at least 1.
  return reported > 0 ? reported : 1;
}

std::uint64_t memory_bytes() {
  MEMORYSTATUSEX status{};
  // Windows checks this size to recognise the structure, so it must be set before the call.
  status.dwLength = sizeof status;
  // An unknown size becomes the largest number, so to a caller it reads as no limit rather than as
  // no memory.
  if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0) return std::numeric_limits<std::uint64_t>::max();
  return status.ullTotalPhys;
}

std::tm local_time(std::time_t time) {
  std::tm local{};
  // The Microsoft version takes the destination first and fills the caller's own structure, not a
  // static one shared between calls.
  localtime_s(&local, &time);
  return local;
}

std::tm utc_time(std::time_t time) {
  std::tm utc{};
  gmtime_s(&utc, &time);
  return utc;
}

std::uint64_t process_id() { return GetCurrentProcessId(); }

std::expected<std::filesystem::path, std::string> executable_path() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::unexpected(system_error_text("cannot find the executable's path"));
    // A length equal to the buffer size means truncation, so only a smaller one is accepted. A
    // path of 300 characters fills the first 260, then fits on the second round with 520.
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length));
    buffer.resize(buffer.size() * 2);  // the path was cut short
  }
}

bool can_create_files_in(const std::filesystem::path& folder) {
  // The probe deletes itself when its handle closes, so a successful create is the whole test and
  // needs no cleanup.
  const HANDLE probe = CreateFileW((folder / L".kavro-write-test").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  CloseHandle(probe);
  return true;
}

std::expected<std::filesystem::path, std::string> user_data_folder() {
  PWSTR local = nullptr;
  const bool found = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local) == S_OK;
  // The empty last element makes the path end in a separator. The path copies the text, so the
  // system's buffer can be freed next.
  const std::filesystem::path folder = found ? std::filesystem::path(local) / L"Kavro" / L"" : std::filesystem::path();
  // The buffer must be freed whether or not the lookup succeeded; freeing null does nothing.
  CoTaskMemFree(local);
  if (!found) return std::unexpected(std::string("%LOCALAPPDATA% is unknown"));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected("cannot make the folder " + path_text(folder) + ": " + error.message());
  return folder;
}

bool create_new_file(const std::filesystem::path& path, std::string_view bytes) {
  // CREATE_NEW refuses an existing path, so a file already there is left untouched and the result
  // is false.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    // WriteFile counts in 32 bits, so larger data goes out in pieces of at most 1 GiB; 2.5 GiB
    // takes at least three rounds.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD count = 0;
    written = WriteFile(file, bytes.data(), chunk, &count, nullptr) && count > 0;
    if (written) bytes.remove_prefix(count);
  }
  // The close stands first so that it runs even after a failed write. It must also precede the
  // deletion, because the handle shares no access.
  written = CloseHandle(file) && written;
  if (!written) DeleteFileW(path.c_str());
  return written;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, const std::filesystem::path& temporary,
                                              std::span<const std::string_view> parts,
                                              std::optional<Write_step> stop_after) {
  // An empty stop_after equals no step, so a normal call runs to the end.
  const auto stopped = [&](Write_step step) { return stop_after == step; };
  const HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::unexpected(system_error_text("cannot create a file"));
  const auto give_up = [&](const char* what) {
    // The error text is taken first, since closing and deleting can change the last error.
    auto reason = std::unexpected(system_error_text(what));
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    return reason;
  };
  for (std::string_view part : parts) {
    while (!part.empty()) {
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(part.size(), std::size_t{1} << 30));
      DWORD count = 0;
      if (!WriteFile(file, part.data(), chunk, &count, nullptr) || count == 0) return give_up("writing failed");
      part.remove_prefix(count);
    }
  }
  if (stopped(Write_step::temporary_written)) {
    CloseHandle(file);  // a crash closes it too, and an open handle would block the next write
    return std::unexpected("the write was stopped");
  }
  // The data must reach the disk before the rename; otherwise a power loss could leave the final
  // name on incomplete contents.
  if (!FlushFileBuffers(file)) return give_up("flushing failed");
  if (stopped(Write_step::temporary_flushed)) {
    CloseHandle(file);
    return std::unexpected("the write was stopped");
  }
  if (!CloseHandle(file)) {
    // give_up would close the handle a second time, so this branch only deletes the temporary
    // file.
    auto reason = std::unexpected(system_error_text("closing failed"));
    DeleteFileW(temporary.c_str());
    return reason;
  }
  // Write-through: the move returns only once it is on disk, so no folder flush is needed.
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    auto reason = std::unexpected(system_error_text("renaming failed"));
    DeleteFileW(temporary.c_str());
    return reason;
  }
  // The write-through move covers both steps, so they stop at the same point: an error is returned
  // although the new file is already in place.
  if (stopped(Write_step::renamed) || stopped(Write_step::folder_flushed))
    return std::unexpected("the write was stopped");
  return {};
}

Console_streams divert_standard_streams() {
  // Text still buffered must go out before the descriptors change, or it would end up in the null
  // device.
  std::fflush(stdout);
  std::fflush(stderr);
  // The duplicates keep the original destinations open while descriptors of stdout and stderr are
  // pointed elsewhere.
  Console_streams kept{_fdopen(_dup(_fileno(stdout)), "wb"), _fdopen(_dup(_fileno(stderr)), "wb")};
  const int null_device = _open("NUL", _O_WRONLY);
  if (null_device < 0) return {};
  _dup2(null_device, _fileno(stdout));
  _dup2(null_device, _fileno(stderr));
  // Both standard descriptors now hold the device themselves, so this extra one can go.
  _close(null_device);
  return kept;
}

void catch_stop_requests() {
  // Creates the event before the handler is registered, so the handler never has to make it.
  stop_event();
  SetConsoleCtrlHandler(on_console_control, TRUE);
}

// The event stays set, so a request that arrived before this call makes it return at once.
void wait_for_stop_request() { WaitForSingleObject(stop_event(), INFINITE); }

std::expected<void, std::string> open_in_file_manager(const std::filesystem::path& folder) {
  // ShellExecuteW gives a number above 32 on success, an error code otherwise.
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32) return {};
  std::string text = "the Explorer could not open the folder (error ";
  text += std::to_string(result);
  text += ')';
  return std::unexpected(text);
}

}  // namespace kavro::platform
