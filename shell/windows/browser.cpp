// Finding and starting Microsoft Edge in app mode, and the default browser as the fallback.
#include "shell/windows/browser.h"

#include <shellapi.h>

#include <array>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "shell/windows/wide_text.h"

namespace kavro::windows {
namespace {

namespace fs = std::filesystem;

// Tries five places for msedge.exe and takes the first that is a file, so a stale registry entry
// falls through to the next. The path found then serves twice: as the program to start and,
// quoted, as the first word of its command line. When nothing is found or the start fails, the
// caller can hand the same address to the default browser, which gives back no process to wait
// for.
std::optional<fs::path> registered_edge(HKEY root) {
  const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  DWORD bytes = 0;
  if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
  // The first call gave the size in bytes, so it is divided into characters. The extra zeroed
  // element keeps the text terminated.
  std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1);
  if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return fs::path(value.data());
}

std::optional<fs::path> installed_edge(const wchar_t* folder_variable) {
  const wchar_t* folder = _wgetenv(folder_variable);
  // An empty variable counts as unset; joined to the rest it would give a path relative to the
  // current folder.
  if (folder == nullptr || *folder == L'\0') return std::nullopt;
  return fs::path(folder) / L"Microsoft\\Edge\\Application\\msedge.exe";
}

bool is_file(const fs::path& path) {
  std::error_code ignored;
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  return fs::is_regular_file(path, ignored);
}

}  // namespace

std::optional<fs::path> find_edge() {
  const std::array candidates{registered_edge(HKEY_CURRENT_USER), registered_edge(HKEY_LOCAL_MACHINE),
                              installed_edge(L"ProgramFiles(x86)"), installed_edge(L"ProgramFiles"),
                              installed_edge(L"LOCALAPPDATA")};
  for (const auto& candidate : candidates)
    if (candidate && is_file(*candidate)) return candidate;
  return std::nullopt;
}

std::wstring edge_command_line(const fs::path& edge, const std::string& address, const fs::path& profile_folder) {
  std::wstring line = quoted_argument(edge.wstring());
  // Each option is quoted whole, name and value together, so a profile folder with a space in it
  // stays one argument.
  for (const std::wstring& argument : {L"--app=" + wide(address), L"--user-data-dir=" + profile_folder.wstring(),
                                       std::wstring(L"--window-size=1440,900"),
                                       // A profile of the game's own: no welcome pages in the game's window.
                                       std::wstring(L"--no-first-run"), std::wstring(L"--no-default-browser-check")})
    line += L" " + quoted_argument(argument);
  return line;
}

HANDLE open_in_edge(const fs::path& edge, const std::string& address, const fs::path& profile_folder) {
  std::wstring line = edge_command_line(edge, address, profile_folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line it is given, so it gets the local string's own
  // buffer.
  if (!CreateProcessW(edge.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  // The caller owns this handle: it can wait on it for Edge to end, and must close it.
  return process.hProcess;
}

bool open_in_default_browser(const std::string& address) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // smaller values are error codes
}

}  // namespace kavro::windows
