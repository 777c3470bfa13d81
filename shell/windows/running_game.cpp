// Running_game: the running game's address in named shared memory.
#include "shell/windows/running_game.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <thread>

namespace kavro::windows {
namespace {

constexpr DWORD shared_bytes = 4096;

// The shared block: the address's length is stored after its text, so a reader that sees the
// length sees the whole text.
struct Shared_address {
  std::uint32_t length;
  char text[shared_bytes - sizeof(std::uint32_t)];
};

// A name per data folder within the player's session. Letter case does not matter to the file
// system, so it does not matter here either.
std::wstring mapping_name(const std::filesystem::path& data_folder) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : data_folder.lexically_normal().wstring()) {
    hash ^= static_cast<std::uint64_t>(std::towlower(c));
    hash *= 1099511628211ull;
  }
  wchar_t digits[17];
  std::swprintf(digits, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return std::wstring(L"Local\\Kavro-") + digits;
}

Shared_address& shared(void* view) { return *static_cast<Shared_address*>(view); }

}  // namespace

Running_game::Running_game(const std::filesystem::path& data_folder) {
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, shared_bytes,
                                mapping_name(data_folder).c_str());
  elsewhere_ = GetLastError() == ERROR_ALREADY_EXISTS;
  if (mapping_ != nullptr) view_ = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, shared_bytes);
}

Running_game::~Running_game() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

std::optional<std::string> Running_game::address() const {
  if (view_ == nullptr) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (;;) {
    const std::uint32_t length = std::atomic_ref(shared(view_).length).load(std::memory_order_acquire);
    if (length > 0 && length <= sizeof Shared_address::text) return std::string(shared(view_).text, length);
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void Running_game::publish(const std::string& address) {
  if (view_ == nullptr || address.size() > sizeof Shared_address::text) return;
  std::memcpy(shared(view_).text, address.data(), address.size());
  std::atomic_ref(shared(view_).length).store(static_cast<std::uint32_t>(address.size()), std::memory_order_release);
}

}  // namespace kavro::windows
