// The fixed strategies a batch game can drive the player's company with.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "simulation/records/decisions.h"
#include "simulation/rivals/rival_view.h"

namespace kavro {

// Every strategy's name, in the order the balance lists them.
std::span<const std::string_view> player_strategy_names();

// The month's decisions of the named strategy from what the company observes; nothing for an
// unknown name.
[[nodiscard]] std::optional<Decisionsold> decide_player_month(std::string_view strategy, const Rival_view& view);

}  // namespace kavro
