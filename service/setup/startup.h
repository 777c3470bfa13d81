// Start-up: find the data folder and make sure the shipped settings files exist there.
#pragma once

#include <filesystem>
#include <span>

#include "cmake/embed/embedded_files.h"

namespace kavro {

// Copies `files` into `data_folder` in their order: each file's missing parent
// folders first (all permission bits, before the process's mask), then the file, created new with
// read and write permission for everybody. An existing file is never overwritten. The first
// failure stops the copy silently; a file whose bytes could not all be written is removed again,
// so nobody ever reads half a settings file (a missing one gets a clear error when it is loaded).
void copy_settings_tree(const std::filesystem::path& data_folder, std::span<const Embedded_file> files);

// Makes sure `data_folder` holds the settings: copies the embedded tree when "simulation/config"
// is missing, copies nothing when it exists, and stops the process when it cannot be listed.
void ensure_settings(const std::filesystem::path& data_folder);

// The start-up of every shell: sets the data folder (choose_data_folder) and ensures the settings
// there. Stops the process when no data folder can be found.
void start_up();

}  // namespace kavro
