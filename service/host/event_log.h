// Event_log: what happened in a hosted game, numbered so a client can resume where it left off.
#pragma once

#include <cstdint>
#include <deque>

#include "service/host/host_records.h"

namespace kavro {

class Event_log {
 public:
  // Events kept; a client further behind is told it missed some, and reloads everything.
  static constexpr std::size_t most_events = 4096;

  // Adds `event` with the next Id; gives that Id.
  std::int64_t add(Lobby_event event);
  // The events after `after` that are for every client or for `seat`.
  Lobby_events after(std::int64_t after, std::int64_t seat) const;
  // The last Id given; 0 before the first.
  std::int64_t last_id() const { return next_id_ - 1; }

 private:
  std::deque<Lobby_event> events_;
  std::int64_t next_id_ = 1;
};

}  // namespace kavro
