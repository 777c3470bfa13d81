// The rivals' characters and difficulties as data: what each spends on and how well it plays.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kavro {

// How a character competes. Shares are of its budget base (last month's revenue, see strategy).
struct Character_traits {
  std::string_view name;       ///< its name in the game's records
  float price_vs_market;       ///< asked price relative to the other companies' average
  float material_quality;      ///< the material it buys
  float quality_share;         ///< into quality development
  float ecology_share;         ///< into ecology development
  float durability_share;      ///< into durability development
  float marketing_share;       ///< into promotion
  float ecological_energy;     ///< percent of its energy from ecological sources
  std::int64_t most_machines;  ///< it buys no machine beyond this many
};

// How well a rival plays.
struct Difficulty_traits {
  std::string_view name;            ///< its name in the game's records and the setup
  float budget_scale;               ///< share of the character's budgets it really spends
  float jitter;                     ///< each figure varies by up to this share either way
  std::int64_t reprice_every;       ///< months between two looks at its price
  float material_bonus;             ///< added to the character's material quality
  std::int64_t machines_per_month;  ///< most machines bought in a month; 0 never expands
  float pay_above_minimum;          ///< new hires' pay above the minimum wage, a fraction
};

// Every character, in the order rivals are dealt them.
std::span<const Character_traits> characters();
// Every difficulty, easiest first.
std::span<const Difficulty_traits> difficulties();

std::optional<Character_traits> find_character(std::string_view name);
std::optional<Difficulty_traits> find_difficulty(std::string_view name);

}  // namespace kavro
