// Join_guard: how many wrong join codes an address may send in a minute.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace kavro {

// Counts each address's wrong join codes over the last minute. Once an address has sent
// `most_wrong_codes` of them, every attempt from it is refused, right code or not, until the
// oldest is a minute old: six characters of 32 take a billion guesses, and five a minute make
// guessing hopeless.
class Join_guard {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t most_wrong_codes = 5;
  static constexpr std::chrono::seconds window{60};

  // Whether `address` may try a code at `now`.
  bool allows(const std::string& address, Clock::time_point now);
  // Records a wrong code from `address` at `now`.
  void record_wrong(const std::string& address, Clock::time_point now);

 private:
  void forget_before(std::deque<Clock::time_point>& times, Clock::time_point now);

  // Per address, the times of its wrong codes within the window, oldest first. An address
  // leaves the map once its window is empty, so the map stays as small as the guessers.
  std::map<std::string, std::deque<Clock::time_point>> wrong_;
};

}  // namespace kavro
