// Reading a whole settings file of the data folder, bounded in size.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace kavro {

// The largest settings file that is read: far above any hand-written configuration, and a bound
// on what a mistaken or hostile file can make the service hold in memory.
inline constexpr std::uintmax_t most_settings_bytes = 16 * 1024 * 1024;

// Why a settings file was not read.
enum class Read_failure { unreadable, too_large };

// The whole content of a readable regular file of at most most_settings_bytes. The size is checked
// before anything is read, and nothing past that size is read: a file that grew since is refused.
[[nodiscard]] std::expected<std::string, Read_failure> read_settings_file(const std::filesystem::path& path);

// The error text of a settings file that was not read: "<name> at '<path>' is larger than 16 MiB"
// or "error loading <name> at '<path>'".
[[nodiscard]] std::string read_failure_text(Read_failure failure, const std::string& name,
                                            const std::filesystem::path& path);

}  // namespace kavro
