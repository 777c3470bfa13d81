// The market's news for the player: its rank among the companies and the rivals' price cuts.
#pragma once

#include <cstdint>

#include "simulation/game/game_state.h"

namespace kavro {

// For every month: each company that went bankrupt in it, a warning when the player's debts come
// within 20 % of the credit limit, and in a game with rivals the rank of
// `company` by market share and each rival that asked less than the month before.
List<Message> market_messages(const Game_state& game, std::int64_t company);

// Both lists in one, by month; within a month the messages of `first` come first.
List<Message> merge_by_month(const List<Message>& first, const List<Message>& second);

}  // namespace kavro
