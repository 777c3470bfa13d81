// Reading a whole settings file of the data folder.
#pragma once

#include <optional>
#include <string>

namespace kavro {

// The whole content of a readable regular file, or nothing.
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace kavro
