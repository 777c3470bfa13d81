// The table of rival characters and difficulties.
#include "simulation/rivals/characters.h"

#include <algorithm>
#include <array>

namespace kavro {
namespace {

// A price fighter sells below the market and spends little; a quality leader asks more and
// builds the best product; an all-rounder follows the market and spreads its money.
constexpr std::array<Character_traits, 3> character_table{{
    {"price_fighter", 0.90f, 1.0f, 0.01f, 0.0f, 0.0f, 0.02f, 10.0f, 14},
    {"quality_leader", 1.12f, 1.3f, 0.06f, 0.01f, 0.01f, 0.03f, 60.0f, 8},
    {"all_rounder", 1.0f, 1.1f, 0.03f, 0.005f, 0.005f, 0.025f, 35.0f, 10},
}};

// An easy rival spends half, looks at its price once a quarter, errs widely and never grows; a
// hard one spends more, reacts every month, errs little and buys two machines when short.
constexpr std::array<Difficulty_traits, 3> difficulty_table{{
    {"easy", 0.5f, 0.08f, 3, -0.1f, 0, 0.0f},
    {"normal", 1.0f, 0.04f, 1, 0.0f, 1, 0.05f},
    {"hard", 1.4f, 0.01f, 1, 0.1f, 2, 0.10f},
}};

template <class Traits>
std::optional<Traits> find_by_name(std::span<const Traits> table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(), [name](const Traits& t) { return t.name == name; });
  if (found == table.end()) return std::nullopt;
  return *found;
}

}  // namespace

std::span<const Character_traits> characters() { return character_table; }
std::span<const Difficulty_traits> difficulties() { return difficulty_table; }

std::optional<Character_traits> find_character(std::string_view name) { return find_by_name(characters(), name); }
std::optional<Difficulty_traits> find_difficulty(std::string_view name) { return find_by_name(difficulties(), name); }

}  // namespace kavro
