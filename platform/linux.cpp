// platform on Linux: mmap, sched_getaffinity, /proc/self/exe, access, open(O_EXCL), fsync and rename, sigwait.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace kavro::platform {
namespace {

// Answers the game's requests to the operating system with direct POSIX and Linux calls. The page
// functions work as a pair, since release_pages needs the whole block that allocate_pages
// returned. So do the stop functions: catch_stop_requests blocks the signals that
// wait_for_stop_request later takes. File writing goes through a temporary name when an old file
// must survive a crash, and through exclusive creation when no old file may exist. Failures of the
// system come back as a false, a fallback value or an error text built from errno.
constexpr std::size_t huge_page = std::size_t{2} << 20;

// Blocking and waiting both build their set here, because sigwait must wait for exactly the
// signals that were blocked.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

Page_block allocate_pages(std::size_t bytes) {
  // One huge page more than needed, so the data can start on a huge-page boundary. Faulting tens
  // of megabytes in 4 KB at a time costs more than filling them (most of all in a virtual machine).
  const std::size_t length = bytes + huge_page;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  // Rounds up to the next multiple of 2 MB: a mapping at 0x201000 gives 0x201000 + 0x1fffff =
  // 0x400fff, and clearing the low 21 bits leaves 0x400000. At most 2 MB minus one byte is
  // skipped, so `bytes` still fit behind the start.
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
  void* data = reinterpret_cast<void*>(start);
  madvise(data, bytes, MADV_HUGEPAGE);  // only advice: without huge pages it still works
  return {.data = data, .mapping = mapping, .length = length};
}

// Unmaps from the mapping's own start, not from `data`, which may lie up to 2 MB further in.
void release_pages(const Page_block& block) noexcept { munmap(block.mapping, block.length); }

// Counts the processors in the affinity mask first, so a process confined to 4 of 16 gets 4. The
// hardware count is only the fallback for when the mask cannot be read.
unsigned processor_count() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int available = CPU_COUNT(&set);
    if (available > 0) return static_cast<unsigned>(available);
  }
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? reported : 1;
}

std::uint64_t memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return std::numeric_limits<std::uint64_t>::max();
  // Both factors are widened before multiplying, so the product does not overflow where long has
  // 32 bits.
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

std::tm local_time(std::time_t time) {
  std::tm local{};
  // The _r form fills the caller's struct instead of a buffer shared by all threads.
  localtime_r(&time, &local);
  return local;
}

std::tm utc_time(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  return utc;
}

std::uint64_t process_id() { return static_cast<std::uint64_t>(::getpid()); }

std::expected<std::filesystem::path, std::string> executable_path() {
  std::vector<char> buffer(256);
  for (;;) {
    // readlink adds no terminating zero and cuts a long path without an error, so a result that
    // fills the buffer is taken as cut. A path of 300 bytes fills the first 256, then fits in 512.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::unexpected(std::string("cannot find the executable's path: ") + std::strerror(errno));
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
    buffer.resize(buffer.size() * 2);  // the path may have been cut short
  }
}

// Adding an entry to a folder takes both the right to write to it and the right to search it.
bool can_create_files_in(const std::filesystem::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

std::expected<std::filesystem::path, std::string> xdg_data_folder(const char* xdg_data_home, const char* home) {
  const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
  // Joining the empty last part adds the closing separator: "/data" becomes "/data/kavro/".
  if (absolute(xdg_data_home)) return std::filesystem::path(xdg_data_home) / "kavro" / "";
  if (absolute(home)) return std::filesystem::path(home) / ".local/share/kavro" / "";
  return std::unexpected(std::string("neither XDG_DATA_HOME nor HOME names an absolute folder"));
}

std::expected<std::filesystem::path, std::string> user_data_folder() {
  auto folder = xdg_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folder) return folder;
  std::error_code error;
  // A folder that is already there is not an error here.
  std::filesystem::create_directories(*folder, error);
  if (error) return std::unexpected("cannot make the folder " + path_text(*folder) + ": " + error.message());
  return folder;
}

bool create_new_file(const std::filesystem::path& path, std::string_view bytes) {
  // O_EXCL makes the test for an existing file and the creation one step, so of two callers with
  // the same path only one succeeds.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so the loop goes on with the rest. A count of zero
    // ends it as a failure, since repeating it might never finish.
    written = count > 0;
    if (written) bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  // close comes first in the condition so that it runs even after a failed write; it can also
  // report a write error that came late.
  written = (::close(fd) == 0) && written;
  if (!written) ::unlink(path.c_str());
  return written;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, const std::filesystem::path& temporary,
                                              std::span<const std::string_view> parts,
                                              std::optional<Write_step> stop_after) {
  // Reads errno when called, so it must run before any other system call can change it.
  const auto failed = [](const char* what) { return std::unexpected(std::string(what) + ": " + std::strerror(errno)); };
  // An empty `stop_after` equals no step, so an ordinary write runs to the end.
  const auto stopped = [&](Write_step step) { return stop_after == step; };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // Nothing is removed here: when the name was already taken, the file belongs to someone else.
  if (fd < 0) return failed("cannot create a file");
  const auto give_up = [&](const char* what) {
    // The error text is made before close and unlink, which may overwrite errno.
    auto reason = failed(what);
    ::close(fd);
    ::unlink(temporary.c_str());
    return reason;
  };
  for (std::string_view part : parts) {
    while (!part.empty()) {
      const ssize_t count = ::write(fd, part.data(), part.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return give_up("writing failed");
      part.remove_prefix(static_cast<std::size_t>(count));
    }
  }
  if (stopped(Write_step::temporary_written)) return std::unexpected("the write was stopped");
  // The bytes must be on disk before the rename; otherwise a power loss could leave the new name
  // on a file with missing content.
  if (::fsync(fd) != 0) return give_up("flushing failed");
  if (stopped(Write_step::temporary_flushed)) return std::unexpected("the write was stopped");
  // give_up would close the descriptor a second time, so this failure removes the temporary
  // itself.
  if (::close(fd) != 0) {
    auto reason = failed("closing failed");
    ::unlink(temporary.c_str());
    return reason;
  }
  // rename swaps the name in one step, so a reader opening `path` finds the old file or the new
  // one, never a mixture.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    auto reason = failed("renaming failed");
    ::unlink(temporary.c_str());
    return reason;
  }
  if (stopped(Write_step::renamed)) return std::unexpected("the write was stopped");
  // The rename lasts only once the folder is on disk too. Failing here leaves the new file in
  // place, so it is not reported.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // A folder is opened read-only just to get a descriptor that fsync accepts.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  if (stopped(Write_step::folder_flushed)) return std::unexpected("the write was stopped");
  return {};
}

Console_streams divert_standard_streams() {
  // Text still buffered must leave before the descriptors change, or it would end up in the null
  // device.
  std::fflush(stdout);
  std::fflush(stderr);
  // The copies are taken before dup2 below replaces descriptors 1 and 2, and they keep the
  // original destinations open.
  Console_streams kept{fdopen(dup(STDOUT_FILENO), "wb"), fdopen(dup(STDERR_FILENO), "wb")};
  const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_device < 0) return {};
  // Replacing the descriptor itself also diverts code that writes to it without going through
  // stdio.
  dup2(null_device, STDOUT_FILENO);
  dup2(null_device, STDERR_FILENO);
  close(null_device);
  return kept;
}

void catch_stop_requests() {
  // Every thread started from here on inherits the mask, so only sigwait takes the signals.
  const sigset_t signals = stop_signals();
  // A blocked signal stays pending, so a request that arrives before anyone waits is still
  // delivered to the later wait.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void wait_for_stop_request() {
  const sigset_t signals = stop_signals();
  int received = 0;
  // Takes one pending signal and returns; which of the two it was makes no difference to the
  // caller.
  sigwait(&signals, &received);
}

std::expected<void, std::string> open_in_file_manager(const std::filesystem::path& folder) {
  std::string program = "xdg-open";
  std::string argument = folder.string();
  // The folder is passed as an argument of its own without a shell, so spaces and quotes in it
  // need no escaping.
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp looks the program up in PATH and returns the error number itself, so errno is not
  // consulted.
  if (const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ); failed != 0) {
    std::string text = "xdg-open could not be started: ";
    text += std::strerror(failed);
    return std::unexpected(text);
  }
  // xdg-open ends once it has handed the folder on; it is waited for on a thread of its own, so
  // the caller returns at once and no finished child is left behind.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return {};
}

}  // namespace kavro::platform
