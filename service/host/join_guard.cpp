// Join_guard: a sliding minute of wrong join codes per address.
#include "service/host/join_guard.h"

namespace kavro {

void Join_guard::forget_before(std::deque<Clock::time_point>& times, Clock::time_point now) {
  while (!times.empty() && now - times.front() >= window) times.pop_front();
}

bool Join_guard::allows(const std::string& address, Clock::time_point now) {
  const auto found = wrong_.find(address);
  if (found == wrong_.end()) return true;
  forget_before(found->second, now);
  if (found->second.empty()) {
    wrong_.erase(found);
    return true;
  }
  return found->second.size() < most_wrong_codes;
}

// Lobby::join calls this only for attempts that allows let through, so tries made while refused do
// not lengthen the refusal.
void Join_guard::record_wrong(const std::string& address, Clock::time_point now) {
  auto& times = wrong_[address];
  forget_before(times, now);
  times.push_back(now);
}

}  // namespace kavro
