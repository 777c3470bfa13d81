// The records a hosted game's lobby sends and receives, each with its field list.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "simulation/base/field.h"
#include "simulation/records/game_setup.h"
#include "simulation/records/list.h"

namespace kavro {

// What the host chooses in the lobby panel.
struct Host_setup {
  Game_setup Setup;                     ///< the new game's settings; Company_name is the host's company
  std::string Name;                     ///< the host's own name as the other players see it
  std::int64_t Human_seats = 2;         ///< players' companies, the host's included: 2 to 8
  std::int64_t Turn_timer_seconds = 0;  ///< a month runs this long after the last one at the latest; 0 for none
  std::string Address;                  ///< the address the game is served on to the network
  std::int64_t Port = 0;                ///< its port; 0 picks a free one

  static constexpr auto fields() {
    using R = Host_setup;
    return std::tuple{Field{"Setup", &R::Setup},
                      Field{"Name", &R::Name},
                      Field{"Human_seats", &R::Human_seats},
                      Field{"Turn_timer_seconds", &R::Turn_timer_seconds},
                      Field{"Address", &R::Address},
                      Field{"Port", &R::Port}};
  }
};

// One seat as every client sees it; its token is never part of it.
struct Seat_view {
  std::int64_t Seat = 0;      ///< the seat's number, the host's 0
  std::int64_t Company = -1;  ///< the company it plays; -1 for a spectator
  std::string Name;           ///< the player's name
  std::string Company_name;   ///< the company's name; empty for a spectator
  bool Host = false;
  bool Spectator = false;
  bool Rival = false;  ///< handed to a computer rival: the company plays on without its player
  bool Connected = false;
  bool Ready = false;

  static constexpr auto fields() {
    using R = Seat_view;
    return std::tuple{Field{"Seat", &R::Seat},   Field{"Company", &R::Company},
                      Field{"Name", &R::Name},   Field{"Company_name", &R::Company_name},
                      Field{"Host", &R::Host},   Field{"Spectator", &R::Spectator},
                      Field{"Rival", &R::Rival}, Field{"Connected", &R::Connected},
                      Field{"Ready", &R::Ready}};
  }
  friend bool operator==(const Seat_view&, const Seat_view&) = default;
};

// A client's own seat and the token it keeps to come back to it.
struct Seat_ticket {
  std::string Seat_token;
  Seat_view Seat;

  static constexpr auto fields() {
    using R = Seat_ticket;
    return std::tuple{Field{"Seat_token", &R::Seat_token}, Field{"Seat", &R::Seat}};
  }
};

// How other players reach a hosted game.
struct Hosting {
  std::string Join_code;
  std::string Address;
  std::int64_t Port = 0;
  std::string Link;  ///< the address and the code as one link to copy
  Seat_ticket Host;  ///< the host's own seat

  static constexpr auto fields() {
    using R = Hosting;
    return std::tuple{Field{"Join_code", &R::Join_code}, Field{"Address", &R::Address}, Field{"Port", &R::Port},
                      Field{"Link", &R::Link}, Field{"Host", &R::Host}};
  }
};

// One of this machine's addresses on the local network.
struct Network_address {
  std::string Address;

  static constexpr auto fields() { return std::tuple{Field{"Address", &Network_address::Address}}; }
};

// The lobby as a seat sees it.
struct Lobby_state {
  bool Started = false;
  bool Month_running = false;
  std::int64_t Step = -1;          ///< the game's Step once started
  std::int64_t Seconds_left = -1;  ///< until the turn timer runs the month; -1 without a timer
  std::int64_t Human_seats = 0;
  double Last_month_seconds = 0;  ///< how long the service took to run the last month
  std::string Join_code;          ///< the host's view only; empty for everyone else
  std::string Link;               ///< the host's view only: the link that joins the game
  Seat_view You;                  ///< the seat asking
  List<Seat_view> Seats;

  static constexpr auto fields() {
    using R = Lobby_state;
    return std::tuple{Field{"Started", &R::Started},
                      Field{"Month_running", &R::Month_running},
                      Field{"Step", &R::Step},
                      Field{"Seconds_left", &R::Seconds_left},
                      Field{"Human_seats", &R::Human_seats},
                      Field{"Last_month_seconds", &R::Last_month_seconds},
                      Field{"Join_code", &R::Join_code},
                      Field{"Link", &R::Link},
                      Field{"You", &R::You},
                      Field{"Seats", &R::Seats}};
  }
};

// Something every client, or one seat, must learn of: Kind is "joined", "left", "ready",
// "unready", "started", "month", "not_ready", "month_failed", "undo", "removed", "rival",
// "loaded", "port" (the host's: the loaded game is served on another port) or "stopped".
struct Lobby_event {
  std::int64_t Id = 0;  ///< increasing; a client asks for the events after the last it has
  std::string Kind;
  std::int64_t Step = -1;  ///< the game's Step after it
  std::int64_t Seat = -1;  ///< the one seat it is for; -1 for every client
  std::string Text;

  static constexpr auto fields() {
    using R = Lobby_event;
    return std::tuple{Field{"Id", &R::Id}, Field{"Kind", &R::Kind}, Field{"Step", &R::Step}, Field{"Seat", &R::Seat},
                      Field{"Text", &R::Text}};
  }
};

// A seat as a save keeps it: only the hash of its token, so a save handed around gives nobody a seat.
struct Saved_seat {
  Seat_view Seat;
  std::string Token_hash;

  static constexpr auto fields() {
    using R = Saved_seat;
    return std::tuple{Field{"Seat", &R::Seat}, Field{"Token_hash", &R::Token_hash}};
  }
};

// What a save of a hosted game holds beside the game: the lobby's settings and its seats.
struct Saved_lobby {
  std::int64_t Human_seats = 0;
  std::int64_t Turn_timer_seconds = 0;
  List<Saved_seat> Seats;

  static constexpr auto fields() {
    using R = Saved_lobby;
    return std::tuple{Field{"Human_seats", &R::Human_seats}, Field{"Turn_timer_seconds", &R::Turn_timer_seconds},
                      Field{"Seats", &R::Seats}};
  }
};

// Where a hosted game was served, kept after Saved_lobby in its save (saves without it still
// load): a page keeps its seat token per address and port, so a game loaded again is served
// where its players' pages look for it.
struct Saved_address {
  std::string Address;
  std::int64_t Port = 0;

  static constexpr auto fields() {
    using R = Saved_address;
    return std::tuple{Field{"Address", &R::Address}, Field{"Port", &R::Port}};
  }
};

// The events after a resume point.
struct Lobby_events {
  List<Lobby_event> Events;
  std::int64_t Next = 0;  ///< the resume point for the next call: the last Id given
  bool Missed = false;    ///< events after the resume point were dropped: reload everything

  static constexpr auto fields() {
    using R = Lobby_events;
    return std::tuple{Field{"Events", &R::Events}, Field{"Next", &R::Next}, Field{"Missed", &R::Missed}};
  }
};

}  // namespace kavro
