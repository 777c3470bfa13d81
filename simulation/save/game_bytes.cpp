// A whole game as bytes and back: what a save holds before it is compressed.
#include "simulation/save/game_bytes.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "simulation/game/generation.h"
#include "simulation/save/binary_form.h"

namespace kavro {
namespace {

constexpr const char* damaged = "this save is damaged";

// The owned units, column by column (counts, then every unit's company, then its months left):
// columns of like values compress far better than the units one after another.
void encode_owned_units(const Population& population, binary::Writer& out) {
  const std::span<const std::uint32_t> counts = population.owned_counts();
  std::uint64_t units = 0;
  for (const std::uint32_t count : counts) units += count;
  out.raw<std::uint64_t>(counts.size());
  out.bytes(std::span(reinterpret_cast<const char*>(counts.data()), counts.size_bytes()));
  out.raw<std::uint64_t>(units);
  std::vector<std::int32_t> column;
  column.reserve(units);
  for (const bool companies : {true, false}) {
    column.clear();
    for (std::size_t i = 0; i < counts.size(); ++i) {
      for (const Packed_unit& unit : population.owned_units(static_cast<std::int64_t>(i))) {
        column.push_back(companies ? unit.company : unit.remaining_durability);
      }
    }
    out.bytes(std::span(reinterpret_cast<const char*>(column.data()), column.size() * sizeof(std::int32_t)));
  }
}

// A column of `count` values of T, copied out of the bytes (which need not be aligned).
template <class T>
std::vector<T> column_of(binary::Reader& in, std::uint64_t count) {
  if (count > in.left() / sizeof(T)) {
    in.fail();
    return {};
  }
  const std::span<const char> bytes = in.bytes(static_cast<std::size_t>(count) * sizeof(T));
  std::vector<T> values(static_cast<std::size_t>(count));
  if (!bytes.empty()) std::memcpy(values.data(), bytes.data(), bytes.size());
  return values;
}

}  // namespace

std::string encode_game(const Game_state& game) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(game.Population.size()) * 24 + (1 << 16));
  binary::Writer out(bytes);
  out.put(game);
  encode_owned_units(game.Population, out);
  out.put(game.market_counts);
  return bytes;
}

std::expected<Game_state, std::string> decode_game(std::span<const char> bytes, Game_bytes_form form,
                                                   unsigned workers) {
  binary::Reader in(bytes);
  Game_state game;
  in.get(game);
  const auto customers = in.raw<std::uint64_t>();
  const std::vector<std::uint32_t> counts = column_of<std::uint32_t>(in, customers);
  const auto units = in.raw<std::uint64_t>();
  const std::vector<std::int32_t> companies = column_of<std::int32_t>(in, units);
  const std::vector<std::int32_t> months = column_of<std::int32_t>(in, units);
  if (form == Game_bytes_form::with_market_counts) in.get(game.market_counts);
  if (!in.ok() || !in.at_end() || customers != static_cast<std::uint64_t>(game.Config.Population_size)) {
    return std::unexpected(damaged);
  }
  auto population = generate_population(game.Config, static_cast<std::int64_t>(game.Companies.size()), workers,
                                        static_cast<std::uint64_t>(game.Seed));
  if (!population || !population->set_owned_units(counts, companies, months)) return std::unexpected(damaged);
  game.Population = std::move(*population);
  return game;
}

}  // namespace kavro
