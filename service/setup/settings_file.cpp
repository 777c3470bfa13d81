// Reading a whole settings file of the data folder, bounded in size.
#include "service/setup/settings_file.h"

#include <fstream>

#include "platform/platform.h"

namespace kavro {

// Reads a file whole in one bounded read, after checking its type and size, and words a failure
// for the caller's message.
std::expected<std::string, Read_failure> read_settings_file(const std::filesystem::path& path) {
  std::error_code failed;
  if (!std::filesystem::is_regular_file(path, failed)) return std::unexpected(Read_failure::unreadable);
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (failed) return std::unexpected(Read_failure::unreadable);
  if (size > most_settings_bytes) return std::unexpected(Read_failure::too_large);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(Read_failure::unreadable);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');  // one byte more shows growth
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Asking for one byte too many makes a normal read end with eof and fail set, so only bad()
  // marks a real error here.
  if (in.bad()) return std::unexpected(Read_failure::unreadable);
  // For a 10-byte file 11 bytes are asked for: 10 arriving is the normal case, 11 means it grew
  // and is refused, and fewer are kept as a shorter text.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > size) return std::unexpected(Read_failure::unreadable);  // changed while read
  return text;
}

std::string read_failure_text(Read_failure failure, const std::string& name, const std::filesystem::path& path) {
  if (failure == Read_failure::too_large) {
    return name + " at '" + platform::path_text(path) + "' is larger than 16 MiB";
  }
  return "error loading " + name + " at '" + platform::path_text(path) + "'";
}

}  // namespace kavro
