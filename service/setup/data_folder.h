// The data folder (the folder holding the executable, or the user's own data folder when that
// cannot be written) and the simulation folder inside it.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace kavro {

// The full path of the folder holding the running executable, ending in the separator. Asks the
// system for the file the process runs, so links and names without extension lead to the real folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> executable_folder();

// The data folder to use: the executable's folder when the game may create files there (a game
// unpacked or built anywhere keeps everything beside itself), else the user's own data folder,
// created when missing (platform::user_data_folder: an installed game in /usr/bin or under Program
// Files). The error says why neither can be used.
[[nodiscard]] std::expected<std::filesystem::path, std::string> choose_data_folder();

// Sets the data folder (ending in the separator) once at start-up, before any call is served.
void set_data_folder(std::filesystem::path folder);

// The data folder set at start-up; empty before.
const std::filesystem::path& data_folder();

// The data folder followed by "simulation/": the game service reads "config/sim_config.json" in it.
const std::filesystem::path& simulation_folder();

}  // namespace kavro
