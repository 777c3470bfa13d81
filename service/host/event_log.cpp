// Event_log: a bounded, numbered list of the lobby's events.
#include "service/host/event_log.h"

#include <utility>

namespace kavro {

std::int64_t Event_log::add(Lobby_event event) {
  event.Id = next_id_++;
  events_.push_back(std::move(event));
  // Ids keep counting when the oldest event goes, which is how after can notice the gap.
  if (events_.size() > most_events) events_.pop_front();
  return events_.back().Id;
}

Lobby_events Event_log::after(std::int64_t after, std::int64_t seat) const {
  Lobby_events answer;
  answer.Events = List<Lobby_event>::empty_list();
  answer.Next = last_id();
  // With 5 as the oldest Id kept, a client at 4 has missed nothing, while one at 3 has lost event
  // 4.
  answer.Missed = !events_.empty() && after < events_.front().Id - 1;
  for (const Lobby_event& event : events_)
    if (event.Id > after && (event.Seat == -1 || event.Seat == seat)) answer.Events.push_back(event);
  return answer;
}

}  // namespace kavro
