// The data folder (the folder holding the executable) and the simulation folder inside it.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace kavro {

// The full path of the folder holding the running executable, ending in the separator. Asks the
// system for the file the process runs, so links and names without extension lead to the real folder.
[[nodiscard]] std::expected<std::filesystem::path, std::string> executable_folder();

// Sets the data folder (ending in the separator) once at start-up, before any call is served.
void set_data_folder(std::filesystem::path folder);

// The data folder set at start-up; empty before.
const std::filesystem::path& data_folder();

// The data folder followed by "simulation/": the game service reads "config/sim_config.json" in it.
const std::filesystem::path& simulation_folder();

}  // namespace kavro
