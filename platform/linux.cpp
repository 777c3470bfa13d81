// platform on Linux: mmap, sched_getaffinity, /proc/self/exe, open(O_EXCL), sigwait, SO_REUSEADDR.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace kavro::platform {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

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
  const auto start = (reinterpret_cast<std::uintptr_t>(mapping) + huge_page - 1) & ~(huge_page - 1);
  void* data = reinterpret_cast<void*>(start);
  madvise(data, bytes, MADV_HUGEPAGE);  // only advice: without huge pages it still works
  return {.data = data, .mapping = mapping, .length = length};
}

void release_pages(const Page_block& block) noexcept { munmap(block.mapping, block.length); }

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
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

std::tm local_time(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

std::expected<std::filesystem::path, std::string> executable_path() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::unexpected(std::string("cannot find the executable's path: ") + std::strerror(errno));
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
    buffer.resize(buffer.size() * 2);  // the path may have been cut short
  }
}

bool create_new_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = true;
  while (written && !bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  written = (::close(fd) == 0) && written;
  if (!written) ::unlink(path.c_str());
  return written;
}

Console_streams divert_standard_streams() {
  std::fflush(stdout);
  std::fflush(stderr);
  Console_streams kept{fdopen(dup(STDOUT_FILENO), "wb"), fdopen(dup(STDERR_FILENO), "wb")};
  const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_device < 0) return {};
  dup2(null_device, STDOUT_FILENO);
  dup2(null_device, STDERR_FILENO);
  close(null_device);
  return kept;
}

void catch_stop_requests() {
  // Every thread started from here on inherits the mask, so only sigwait takes the signals.
  const sigset_t signals = stop_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void wait_for_stop_request() {
  const sigset_t signals = stop_signals();
  int received = 0;
  sigwait(&signals, &received);
}

void keep_port_to_itself(Socket socket) {
  // Without SO_REUSEPORT no other listener can share the port.
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace kavro::platform
