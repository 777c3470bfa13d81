// The window the game is played in: Microsoft Edge in app mode, or else the default browser.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kavro::windows {

// msedge.exe as Windows registers it for "App Paths" (the user's entry first), or at one of its
// usual install places; nothing when Edge is not installed.
std::optional<std::filesystem::path> find_edge();

// The command line that opens `address` in an Edge app window of 1440x900 pixels with a profile
// of its own in `profile_folder`, so the window is the game's and ends with it.
std::wstring edge_command_line(const std::filesystem::path& edge, const std::string& address,
                               const std::filesystem::path& profile_folder);

// Starts Edge with edge_command_line; the process handle, or null when it could not be started.
HANDLE open_in_edge(const std::filesystem::path& edge, const std::string& address,
                    const std::filesystem::path& profile_folder);

// Opens `address` in the player's default browser; false when no browser took it.
bool open_in_default_browser(const std::string& address);

}  // namespace kavro::windows
