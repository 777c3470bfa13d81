// The new-game setup's checks and the game it makes.
#include "simulation/rivals/roster.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

#include "simulation/base/utf8_text.h"
#include "simulation/game/generation.h"
#include "simulation/rivals/characters.h"

namespace kavro {
namespace {

// Validates a new-game setup and builds the game from it. The checks come first, since make_game
// repeats none of them and uses the rival count and the seed as they stand. Company 0 is the
// player's and rivals take the indices from 1, a numbering that dealing and naming share. The seed
// also picks which character is dealt first, so equal setups get equal rivals.
constexpr std::array<std::string_view, most_rivals> rival_names{
    "Northwind Devices", "Brightcore", "Alder & Sons", "Quantix", "Meridian Works", "Solano Goods", "Vireo Labs"};

// An empty string counts as blank too, since all_of holds over no characters.
bool is_blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' '; });
}

}  // namespace

Status check_name(std::string_view what, const std::string& name) {
  const std::string prefix(what);
  if (is_blank(name)) return error(prefix + " must not be empty");
  // Counted in characters, as the player typed them; text that is not UTF-8 has none to count.
  const std::optional<std::size_t> characters = utf8_characters(name);
  if (!characters) return error(prefix + " must be UTF-8 text");
  if (*characters > longest_company_name) {
    return error(prefix + " must be at most " + std::to_string(longest_company_name) + " characters");
  }
  if (has_control_character(name)) return error(prefix + " must not hold control characters");
  return {};
}

Status check_game_setup(const Game_setup& setup) {
  if (Status valid = check_name("company name", setup.Company_name); !valid) return valid;
  // A higher most_rivals also needs new entries in rival_names, where missing ones would be empty,
  // and a new number in this message.
  if (setup.Rivals < 0 || setup.Rivals > most_rivals) return error("rivals must be between 0 and 7");
  if (!find_difficulty(setup.Difficulty)) return error("difficulty must be easy, normal or hard");
  if (setup.Length != 0 && setup.Length != 12 && setup.Length != 24 && setup.Length != 48) {
    return error("length must be 12, 24, 48 or 0 (open-ended)");
  }
  if (setup.Seed < 0 || setup.Seed > largest_seed) {
    return error("seed must be between 0 and " + std::to_string(largest_seed));
  }
  return {};
}

std::int64_t pick_seed() {
  std::random_device device;
  const std::uint64_t bits = (std::uint64_t{device()} << 32) ^ device();
  // The remainder runs from 0 to largest_seed - 1, so adding 1 gives 1 to largest_seed and never
  // 0.
  return static_cast<std::int64_t>(bits % static_cast<std::uint64_t>(largest_seed)) + 1;
}

List<Rival> deal_rivals(const Game_setup& setup) {
  List<Rival> rivals = List<Rival>::empty_list();
  const auto dealt = characters();
  // With three characters, seed 7 starts at index 1: the quality leader, then the all-rounder,
  // then the price fighter, then round again.
  const auto first = static_cast<std::size_t>(static_cast<std::uint64_t>(setup.Seed) % dealt.size());
  for (std::int64_t i = 0; i < setup.Rivals; ++i) {
    Rival rival;
    rival.Company = i + 1;
    rival.Character = std::string(dealt[(first + static_cast<std::size_t>(i)) % dealt.size()].name);
    rival.Difficulty = setup.Difficulty;
    rivals.push_back(std::move(rival));
  }
  return rivals;
}

std::string rival_name(std::int64_t company) {
  // Company 1 takes the first name; the remainder keeps the index inside the table.
  return std::string(rival_names[static_cast<std::size_t>(company - 1) % rival_names.size()]);
}

std::expected<Game_state, std::string> make_game(const Game_setup& setup, const Sim_config& config,
                                                 const Rules& rules) {
  // Every draw of the new game, and of its months, follows from the seed.
  auto made = New_game(1 + setup.Rivals, setup.Company_name, config, static_cast<std::uint64_t>(setup.Seed), rules);
  // A failure of New_game goes to the caller unchanged.
  if (!made) return made;
  Game_state game = std::move(*made);
  game.Companies[0].Name = setup.Company_name;
  for (std::int64_t company = 1; company <= setup.Rivals; ++company) {
    game.Companies[static_cast<std::size_t>(company)].Name = rival_name(company);
  }
  // The setup stays with the game because the rivals' monthly decisions draw on its seed.
  game.Setup = setup;
  game.Rivals = deal_rivals(setup);
  return game;
}

}  // namespace kavro
