// The data folder (the folder holding the executable) and the simulation folder inside it.
#pragma once

#include <expected>
#include <string>

namespace kavro {

// The full path of the folder holding the running executable, ending in '/'. Asks the system for
// the file the process runs, so links and names without extension lead to the real folder.
[[nodiscard]] std::expected<std::string, std::string> executable_folder();

// Sets the data folder (ending in '/') once at start-up, before any call is served.
void set_data_folder(std::string folder);

// The data folder set at start-up; empty before.
const std::string& data_folder();

// The data folder followed by "simulation/": the game service reads "config/sim_config.json" in it.
const std::string& simulation_folder();

}  // namespace kavro
