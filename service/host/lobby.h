// Lobby: a game hosted for 2 to 8 players on the local network, every call checked against its seat.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/app/method_table.h"
#include "service/host/event_log.h"
#include "service/host/forecast_turns.h"
#include "service/host/host_records.h"
#include "service/host/join_guard.h"
#include "simulation/base/mutex.h"

namespace kavro {

class App;

// What the shell does for the lobby: listening on the network only while a game is hosted.
struct Lobby_network {
  // Listens on `address`:`port` (0 picks a free port); gives the port or why it cannot.
  std::function<std::expected<int, std::string>(const std::string& address, int port)> open;
  // Listens on `port` of `address`, the address served now, instead of the port it listens on;
  // gives the port, or why it cannot (the old listener then stays).
  std::function<std::expected<int, std::string>(const std::string& address, int port)> move;
  // Stops listening on the network; the game stays on 127.0.0.1.
  std::function<void()> close;
  // This machine's addresses on the local network.
  std::function<List<Network_address>()> addresses;
};

// The host's process runs every month, once, for everybody: the lobby holds the seats (a company
// and a secret token each), lets players join with the join code, serves every published method
// of the game to a seat only as far as that seat may use it (seat_access.h), and runs the month
// on a thread of its own when every player's seat is ready or the turn timer ends. Everything a
// client must learn goes into an event log it reads from its last resume point.
class Lobby {
 public:
  // A seat counts as connected while its wait for events is held, or while it made a call this
  // recently.
  static constexpr std::chrono::seconds connected_within{5};
  static constexpr std::size_t most_spectators = 64;
  // The longest a client's wait for events is held before it is answered with none.
  static constexpr std::chrono::milliseconds longest_wait{30000};

  Lobby(App& app, const Method_table& methods, Lobby_network network);
  ~Lobby();
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  // Whether `name` is one of the host's own calls, made from its page on 127.0.0.1.
  static bool is_host_call(std::string_view name);
  // The host's own calls: Host_game (Host_setup) and Get_network_addresses.
  Call_result host_call(std::string_view name, std::string_view arguments_json);
  // A call by the client holding `seat_token` (empty for Join_game and Watch_game) from the
  // network address `peer`: the lobby's own methods, or a published method of the game.
  Call_result seat_call(std::string_view seat_token, std::string_view name, std::string_view arguments_json,
                        const std::string& peer);

  // Answers every held wait for events at once, and every later one without waiting: the shell
  // is stopping and waits for the requests it holds.
  void end_waits();

  // Returns once no month is waiting to run or running (tests).
  void wait_for_months();

 private:
  using Clock = std::chrono::steady_clock;
  struct Seat_entry {
    Seat_view view;
    std::string token_hash;  ///< SHA-256 of the seat token; the token itself is never kept
    Clock::time_point last_seen{};
    Clock::time_point held_until{};  ///< a wait of this seat's for events is held until then
    bool removed = false;
  };

  Call_result host_game(const Host_setup& setup);
  std::expected<Seat_entry*, std::string> seat_of(std::string_view token) KAVRO_REQUIRES(mutex_);
  Call_result join(std::string_view name, std::string_view arguments_json, const std::string& peer)
      KAVRO_REQUIRES(mutex_);
  Call_result lobby_method(Seat_entry& seat, std::string_view name, std::string_view arguments_json)
      KAVRO_REQUIRES(mutex_);
  Call_result game_method(Seat_entry& seat, std::string_view name, std::string_view arguments_json)
      KAVRO_REQUIRES(mutex_);
  Call_result wait_for_events(Seat_entry& seat, std::int64_t after, std::chrono::milliseconds longest)
      KAVRO_REQUIRES(mutex_);
  Call_result own_debts_only(std::string result_json, std::int64_t company) const;
  Call_result forecast(const Seat_entry& seat, std::string_view arguments_json) KAVRO_REQUIRES(mutex_);
  Call_result start() KAVRO_REQUIRES(mutex_);
  Call_result undo() KAVRO_REQUIRES(mutex_);
  Call_result load(const std::string& name) KAVRO_REQUIRES(mutex_);
  void keep_seats_in_saves() KAVRO_REQUIRES(mutex_);
  Call_result hand_to_rival(std::int64_t seat, bool removing) KAVRO_REQUIRES(mutex_);
  Call_result set_ready(Seat_entry& seat, std::string_view arguments_json) KAVRO_REQUIRES(mutex_);
  Lobby_state state_for(const Seat_entry& seat) const KAVRO_REQUIRES(mutex_);
  std::string join_link() const KAVRO_REQUIRES(mutex_);
  Seat_view view_of(const Seat_entry& seat) const KAVRO_REQUIRES(mutex_);
  static bool is_player(const Seat_entry& seat);
  bool month_due() const KAVRO_REQUIRES(mutex_);
  void run_months();
  void run_month() KAVRO_REQUIRES(mutex_);
  void event(std::string kind, std::string text, std::int64_t seat = -1) KAVRO_REQUIRES(mutex_);
  std::int64_t game_step() const KAVRO_REQUIRES(mutex_);

  App& app_;
  const Method_table& methods_;
  const Lobby_network network_;

  Mutex mutex_;
  std::condition_variable changed_;
  std::condition_variable_any events_added_;  // waits on mutex_ itself, with the lock a caller holds
  bool hosting_ KAVRO_GUARDED_BY(mutex_) = false;
  bool started_ KAVRO_GUARDED_BY(mutex_) = false;
  // A month, a start, an undo or a load is under way: no seat may change the game.
  bool busy_ KAVRO_GUARDED_BY(mutex_) = false;
  bool ended_ KAVRO_GUARDED_BY(mutex_) = false;  ///< the game has ended: no month is due any more
  bool stopping_ KAVRO_GUARDED_BY(mutex_) = false;
  bool waits_ended_ KAVRO_GUARDED_BY(mutex_) = false;
  Host_setup setup_ KAVRO_GUARDED_BY(mutex_);
  std::string join_code_ KAVRO_GUARDED_BY(mutex_);
  std::vector<Seat_entry> seats_ KAVRO_GUARDED_BY(mutex_);
  Event_log events_ KAVRO_GUARDED_BY(mutex_);
  Join_guard guard_ KAVRO_GUARDED_BY(mutex_);
  Forecast_turns forecasts_ KAVRO_GUARDED_BY(mutex_);
  std::int64_t step_ KAVRO_GUARDED_BY(mutex_) = -1;         ///< the game's Step as the lobby last saw it
  double last_month_seconds_ KAVRO_GUARDED_BY(mutex_) = 0;  ///< the service's time for the last month
  Clock::time_point deadline_ KAVRO_GUARDED_BY(mutex_){};   ///< when the turn timer runs the month
  std::thread months_;                                      // declared last: started once everything above exists
};

}  // namespace kavro
