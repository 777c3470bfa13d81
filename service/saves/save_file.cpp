// Save files: the checked, compressed file form of a game and its atomic writing.
//
// A save is a fixed header, the summary, then the game's bytes compressed with zstd:
//   0  "KAVROSAV"              8 bytes, never changes
//   8  format version          u32, never moves
//  12  check of bytes 0-11     u32 (XXH32), so a damaged version is not taken for a newer one
//  16  summary size            u32
//  20  seats size              u32: the seats of a hosted game and their checksum; 0 for none (always in version 2)
//  24  compressed game size    u64
//  32  game size               u64
//  40  summary checksum        u64 (XXH3-64)
//  48  compressed game checksum u64 (XXH3-64)
//  56  header checksum         u64 (XXH3-64 of bytes 0-55)
//  64  summary, then the compressed game, then the seats and their XXH3-64
// Numbers are little-endian.
#include "service/saves/save_file.h"

#include <xxhash.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>

#include "simulation/save/binary_form.h"
#include "simulation/save/game_bytes.h"

namespace kavro {
namespace {

constexpr std::string_view magic = "KAVROSAV";
constexpr std::size_t header_size = 64;
// No game of a machine this program runs on comes near this many bytes; a header that says so
// is damaged, and nothing that large is allocated for it.
constexpr std::uint64_t largest_game_bytes = std::uint64_t{1} << 36;

constexpr const char* damaged = "this save is damaged";
constexpr const char* newer = "this save is from a newer version of Kavro";
// The records have no tags: a game of another layout cannot be read as this one.
constexpr const char* older = "this save is from an older version of Kavro, whose games this one cannot continue";
constexpr const char* not_a_save = "this file is not a Kavro save";
constexpr const char* unreadable = "this save cannot be read";

struct Header {
  std::uint32_t version = 0;
  std::uint32_t summary_size = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t game_size = 0;
  std::uint64_t summary_checksum = 0;
  std::uint64_t compressed_checksum = 0;
  std::uint32_t seats_size = 0;  ///< the seats section: the seats and their XXH3-64; 0 for none
};

template <class T>
void put_at(std::string& out, std::size_t offset, T value) {
  std::memcpy(out.data() + offset, &value, sizeof(T));
}
template <class T>
T get_at(std::string_view in, std::size_t offset) {
  T value{};
  std::memcpy(&value, in.data() + offset, sizeof(T));
  return value;
}

std::uint32_t version_check(std::string_view header) { return XXH32(header.data(), 12, 0); }

std::string encode_header(const Header& h) {
  std::string out(header_size, '\0');
  std::memcpy(out.data(), magic.data(), magic.size());
  put_at(out, 8, h.version);
  put_at(out, 12, version_check(out));
  put_at(out, 16, h.summary_size);
  put_at(out, 20, h.seats_size);
  put_at(out, 24, h.compressed_size);
  put_at(out, 32, h.game_size);
  put_at(out, 40, h.summary_checksum);
  put_at(out, 48, h.compressed_checksum);
  put_at(out, 56, XXH3_64bits(out.data(), 56));
  return out;
}

// The header of `start` (the first bytes of a file of `file_size` bytes), or why it is none.
[[nodiscard]] std::expected<Header, std::string> decode_header(std::string_view start, std::uint64_t file_size) {
  const std::size_t magic_bytes = std::min(start.size(), magic.size());
  std::size_t matching = 0;
  for (std::size_t i = 0; i < magic_bytes; ++i) matching += start[i] == magic[i] ? 1 : 0;
  // A start cut short, or a magic with a byte or two changed, is a save that was damaged.
  if (start.size() < magic.size()) {
    if (matching < magic_bytes) return std::unexpected(not_a_save);
    return std::unexpected(damaged);
  }
  if (matching + 2 < magic.size()) return std::unexpected(not_a_save);
  if (matching < magic.size() || start.size() < header_size) return std::unexpected(damaged);
  Header h;
  h.version = get_at<std::uint32_t>(start, 8);
  if (get_at<std::uint32_t>(start, 12) != version_check(start)) return std::unexpected(damaged);
  if (h.version > save_format_version) return std::unexpected(newer);
  if (h.version != 0 && h.version < oldest_save_format_version) return std::unexpected(older);
  if (h.version == 0 || get_at<std::uint64_t>(start, 56) != XXH3_64bits(start.data(), 56))
    return std::unexpected(damaged);
  // Version 2 kept these bytes 0; version 3 puts the size of the seats there.
  h.seats_size = get_at<std::uint32_t>(start, 20);
  if ((h.version < 3 && h.seats_size != 0) || h.seats_size > most_seats_bytes ||
      (h.seats_size != 0 && h.seats_size < sizeof(std::uint64_t))) {
    return std::unexpected(damaged);
  }
  h.summary_size = get_at<std::uint32_t>(start, 16);
  h.compressed_size = get_at<std::uint64_t>(start, 24);
  h.game_size = get_at<std::uint64_t>(start, 32);
  h.summary_checksum = get_at<std::uint64_t>(start, 40);
  h.compressed_checksum = get_at<std::uint64_t>(start, 48);
  if (h.compressed_size > largest_game_bytes || h.game_size > largest_game_bytes ||
      file_size != header_size + h.summary_size + h.compressed_size + h.seats_size) {
    return std::unexpected(damaged);
  }
  return h;
}

// A time as a save's Saved_at: UTC, as 2026-12-14T10:59:44Z.
std::string utc_text(std::time_t time) {
  const std::tm parts = platform::utc_time(time);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string now_utc() { return utc_text(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())); }

std::string compress(std::string_view bytes) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  if (context == nullptr) return {};
  // Level 1 and both processors: a save of a million customers stays well under a tenth of a
  // second, and columns of small values still shrink several times.
  ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 1);
  ZSTD_CCtx_setParameter(context, ZSTD_c_nbWorkers, 2);  // ignored by a library built without threads
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  const std::size_t size = ZSTD_compress2(context, out.data(), out.size(), bytes.data(), bytes.size());
  ZSTD_freeCCtx(context);
  if (ZSTD_isError(size)) return {};
  out.resize(size);
  return out;
}

// The whole file at `path` if it is a regular file, or why not.
[[nodiscard]] std::expected<std::string, std::string> read_file(const std::filesystem::path& path, std::size_t limit) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return std::unexpected("this save does not exist");
  if (!std::filesystem::is_regular_file(status)) return std::unexpected(unreadable);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(unreadable);
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  if (in.bad()) return std::unexpected(unreadable);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

[[nodiscard]] std::expected<Save_summary, std::string> decode_summary(const Header& h, std::string_view file) {
  const std::string_view bytes = file.substr(header_size, h.summary_size);
  if (bytes.size() != h.summary_size || XXH3_64bits(bytes.data(), bytes.size()) != h.summary_checksum) {
    return std::unexpected(damaged);
  }
  binary::Reader in(bytes);
  Save_summary summary;
  in.get(summary);
  if (!in.ok() || !in.at_end()) return std::unexpected(damaged);
  return summary;
}

std::atomic<std::uint64_t> temporary_files_made{0};

// The file's last write time as a save's Saved_at, for a save whose summary cannot be read.
std::string file_time_utc(const std::filesystem::path& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
  return utc_text(std::chrono::system_clock::to_time_t(seconds));
}

// Whether the `size` bytes of the file at `path` from `offset` on have the XXH3-64 `checksum`. Reads
// a chunk at a time, so checking a save never holds more than a chunk of it.
bool has_checksum(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t size, std::uint64_t checksum) {
  std::ifstream in(path, std::ios::binary);
  if (!in.seekg(static_cast<std::streamoff>(offset))) return false;
  std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state || XXH3_64bits_reset(state.get()) == XXH_ERROR) throw std::bad_alloc();
  std::string chunk(std::size_t{1} << 20, '\0');
  while (size > 0) {
    const std::uint64_t wanted = std::min<std::uint64_t>(size, chunk.size());
    in.read(chunk.data(), static_cast<std::streamsize>(wanted));
    if (static_cast<std::uint64_t>(in.gcount()) != wanted) return false;
    XXH3_64bits_update(state.get(), chunk.data(), static_cast<std::size_t>(wanted));
    size -= wanted;
  }
  return XXH3_64bits_digest(state.get()) == checksum;
}

// The summary of the save at `path` with its checksums checked, the game's too, or why it cannot be
// loaded; the game is not unpacked.
[[nodiscard]] std::expected<Save_summary, std::string> read_checked_summary(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > most_save_bytes) return std::unexpected(save_too_large);
  auto start = read_file(path, header_size);
  if (!start) return std::unexpected(start.error());
  const auto h = decode_header(*start, error ? 0 : size);
  if (!h) return std::unexpected(h.error());
  auto with_summary = read_file(path, header_size + h->summary_size);
  if (!with_summary) return std::unexpected(with_summary.error());
  auto summary = decode_summary(*h, *with_summary);
  if (!summary) return summary;
  if (!has_checksum(path, header_size + h->summary_size, h->compressed_size, h->compressed_checksum)) {
    return std::unexpected(damaged);
  }
  return summary;
}

}  // namespace

Save_summary summarize(const Game_state& game, std::string name, bool autosave) {
  Save_summary summary;
  summary.Name = std::move(name);
  if (!game.Companies.empty()) {
    summary.Company_name = game.Companies[0].Name;
    summary.Balance = game.Companies[0].Balance;
  }
  summary.Month = game.Step;
  summary.Saved_at = now_utc();
  summary.Game_id = game.Game_id;
  summary.Autosave = autosave;
  return summary;
}

Status write_save(const std::filesystem::path& path, const Save_contents& contents,
                  std::optional<Write_step> stop_after) {
  std::string summary;
  binary::Writer(summary).put(contents.summary);
  const std::string compressed = compress(contents.game_bytes);
  if (compressed.empty()) return error("the save could not be written: compression failed");
  Header h;
  h.version = save_format_version;
  h.summary_size = static_cast<std::uint32_t>(summary.size());
  h.compressed_size = compressed.size();
  h.game_size = contents.game_bytes.size();
  h.summary_checksum = XXH3_64bits(summary.data(), summary.size());
  h.compressed_checksum = XXH3_64bits(compressed.data(), compressed.size());
  std::string seats;
  if (!contents.seats.empty()) {
    if (contents.seats.size() + sizeof(std::uint64_t) > most_seats_bytes)
      return error("the save could not be written: too many seats");
    seats = contents.seats;
    const std::uint64_t checksum = XXH3_64bits(seats.data(), seats.size());
    seats.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
  }
  h.seats_size = static_cast<std::uint32_t>(seats.size());
  const std::string header = encode_header(h);

  // A name of its own in the same folder, so the rename never crosses file systems and two
  // writes never share a temporary file; it does not end in the save ending, so no listing
  // shows one a crash left behind.
  const std::filesystem::path folder = path.parent_path();
  std::error_code folder_error;
  std::filesystem::create_directories(folder, folder_error);
  if (folder_error) return error("the save could not be written: cannot create " + platform::path_text(folder));
  const std::filesystem::path temporary =
      folder / platform::path_from_text("." + platform::path_text(path.filename()) + "." +
                                        std::to_string(platform::process_id()) + "." +
                                        std::to_string(temporary_files_made.fetch_add(1)) + ".tmp");
  const std::string_view parts[] = {header, summary, compressed, seats};
  if (auto written = platform::replace_file(path, temporary, parts, stop_after); !written) {
    return error("the save could not be written: " + written.error());
  }
  return {};
}

void remove_stale_temporary_files(const std::filesystem::path& saves_folder) {
  const auto cutoff = std::filesystem::file_time_type::clock::now() - stale_temporary_age;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(saves_folder, failed)) {
    const std::string name = platform::path_text(entry.path().filename());
    const bool temporary = name.starts_with('.') && name.ends_with(".tmp") &&
                           name.find(std::string(save_extension) + ".") != std::string::npos;
    if (!temporary || !entry.is_regular_file(failed) || entry.last_write_time(failed) > cutoff) continue;
    std::filesystem::remove(entry.path(), failed);
  }
}

Save_summary listed_save(const std::filesystem::path& path) {
  Save_summary listed;
  auto summary = read_checked_summary(path);
  if (summary) {
    listed = std::move(*summary);
  } else {
    listed.Problem = std::move(summary.error());
    listed.Saved_at = file_time_utc(path);
  }
  listed.Name = platform::path_text(path.stem());  // a renamed file is listed under its file name
  return listed;
}

namespace {

// A whole save file with its checked header.
struct Save_bytes {
  std::string file;
  Header header;
};

// Reads the save at `path` whole and checks its header. Refused by its size before anything of it
// is read; a file that grows while it is read is cut at the size it had, and then fails its checks.
std::expected<Save_bytes, std::string> read_save_bytes(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > most_save_bytes) return std::unexpected(save_too_large);
  auto file = read_file(path, error ? header_size : static_cast<std::size_t>(size));
  if (!file) return std::unexpected(file.error());
  auto h = decode_header(*file, file->size());
  if (!h) return std::unexpected(h.error());
  return Save_bytes{std::move(*file), *h};
}

}  // namespace

std::expected<Game_state, std::string> read_save(const std::filesystem::path& path) {
  auto save = read_save_bytes(path);
  if (!save) return std::unexpected(save.error());
  const std::string& file = save->file;
  const Header& h = save->header;
  if (!decode_summary(h, file)) return std::unexpected(damaged);
  const std::string_view compressed = std::string_view(file).substr(header_size + h.summary_size, h.compressed_size);
  if (XXH3_64bits(compressed.data(), compressed.size()) != h.compressed_checksum ||
      ZSTD_getFrameContentSize(compressed.data(), compressed.size()) != h.game_size) {
    return std::unexpected(damaged);
  }
  std::string game_bytes(static_cast<std::size_t>(h.game_size), '\0');
  const std::size_t unpacked =
      ZSTD_decompress(game_bytes.data(), game_bytes.size(), compressed.data(), compressed.size());
  if (ZSTD_isError(unpacked) || unpacked != game_bytes.size()) return std::unexpected(damaged);
  return decode_game(game_bytes,
                     h.version >= 4 ? Game_bytes_form::with_market_counts : Game_bytes_form::without_market_counts);
}

std::expected<std::string, std::string> read_save_seats(const std::filesystem::path& path) {
  auto save = read_save_bytes(path);
  if (!save) return std::unexpected(save.error());
  const std::string& file = save->file;
  const Header& h = save->header;
  if (h.seats_size == 0) return std::string();
  const std::string_view section = std::string_view(file).substr(file.size() - h.seats_size);
  const std::string_view seats = section.substr(0, section.size() - sizeof(std::uint64_t));
  if (XXH3_64bits(seats.data(), seats.size()) != get_at<std::uint64_t>(section, seats.size()))
    return std::unexpected(damaged);
  return std::string(seats);
}

}  // namespace kavro
