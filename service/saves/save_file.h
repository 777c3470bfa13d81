// Save files: the checked, compressed file form of a game and its atomic writing.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <tuple>

#include "platform/platform.h"
#include "simulation/base/field.h"
#include "simulation/base/status.h"
#include "simulation/game/game_state.h"

namespace kavro {

// The newest save format this program writes and reads.
inline constexpr std::uint32_t save_format_version = 4;
// The oldest it reads: version 3 only adds the seats of a hosted game, which a version 2 file
// has none of; version 4 only adds the market's counts of the last month, which a game of an
// older file counts again in its next month.
inline constexpr std::uint32_t oldest_save_format_version = 2;
// The largest seats section: 8 players and 64 spectators need a few KiB.
inline constexpr std::uint32_t most_seats_bytes = std::uint32_t{1} << 20;
// The largest save file that is read: a game of ten million customers and hundreds of months
// stays far below it, and a file named like a save is never read whole into memory past it.
inline constexpr std::uintmax_t most_save_bytes = std::uintmax_t{256} << 20;
// The error of a file over most_save_bytes.
inline constexpr const char* save_too_large = "this save is larger than 256 MiB";

// Ending of a save's file name.
inline constexpr std::string_view save_extension = ".kavsave";

// What the list of saves shows of one save; kept uncompressed ahead of the game so a listing
// does not unpack every game.
struct Save_summary {
  std::string Name;          ///< the save's name (its file name without the ending)
  std::string Company_name;  ///< the player's company (the first company)
  std::int64_t Month = -1;   ///< the game's Step when it was saved
  double Balance = 0;        ///< the player's company's cash
  std::string Saved_at;      ///< when it was saved, UTC, as 2026-12-14T10:59:44Z
  std::int64_t Game_id = 0;  ///< the game it belongs to
  bool Autosave = false;     ///< written by the autosave after a month
  std::string Problem;       ///< why it cannot be loaded; empty for a good save

  static constexpr auto fields() {
    using R = Save_summary;
    return std::tuple{Field{"Name", &R::Name},         Field{"Company_name", &R::Company_name},
                      Field{"Month", &R::Month},       Field{"Balance", &R::Balance},
                      Field{"Saved_at", &R::Saved_at}, Field{"Game_id", &R::Game_id},
                      Field{"Autosave", &R::Autosave}, Field{"Problem", &R::Problem}};
  }
  friend bool operator==(const Save_summary&, const Save_summary&) = default;
};

// The summary of `game` saved now under `name`.
Save_summary summarize(const Game_state& game, std::string name, bool autosave);

// A save ready to be written: its summary and the game's bytes, not yet compressed.
struct Save_contents {
  Save_summary summary;
  std::string game_bytes;
  std::string seats;  ///< the seats of a hosted game, as the lobby encodes them; empty for none
};

// The steps of writing a save, in order (see platform::replace_file).
using platform::Write_step;

// Writes `contents` to `path`, compressed and checked, through a temporary file of the same folder
// that is flushed to disk and renamed over `path`: a crash at any moment leaves either the old
// file or the new one. `stop_after` ends the write there as a crash would.
[[nodiscard]] Status write_save(const std::filesystem::path& path, const Save_contents& contents,
                                std::optional<Write_step> stop_after = std::nullopt);

// How long a temporary file of a save must have gone unwritten before it counts as left by a
// crash: a write takes seconds, so only a write that ended without its rename is that old.
inline constexpr std::chrono::minutes stale_temporary_age{10};

// Removes the temporary files of saves (".<name>.kavsave.<process>.<n>.tmp") in `saves_folder`
// that were last written more than stale_temporary_age ago. Best effort.
void remove_stale_temporary_files(const std::filesystem::path& saves_folder);

// What the list of saves shows of the save at `path`: its summary, named by its file, once every
// checksum of the file matched (the game's is read a chunk at a time, never unpacked). A save that
// cannot be loaded has its Problem ("this save is damaged", "this save is from a newer version of
// Kavro", "this file is not a Kavro save", "this save cannot be read") and, when its summary cannot
// be read either, the file's last write time as Saved_at.
Save_summary listed_save(const std::filesystem::path& path);

// The game saved at `path`, checked whole, or why it cannot be loaded (the texts above).
[[nodiscard]] std::expected<Game_state, std::string> read_save(const std::filesystem::path& path);
// The seats saved at `path` (empty when the save is not of a hosted game), checked by their own
// checksum and the header's, or why they cannot be read (the texts above).
[[nodiscard]] std::expected<std::string, std::string> read_save_seats(const std::filesystem::path& path);

}  // namespace kavro
