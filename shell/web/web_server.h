// Web_server: the game's page and App's calls over HTTP on 127.0.0.1, for any browser.
#pragma once

#include <httplib.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "service/host/lobby.h"
#include "shell/application.h"
#include "shell/web/connection_server.h"
#include "shell/web/exchange_stream.h"
#include "simulation/base/mutex.h"

namespace kavro {

// Serves GET of the embedded page (no token needed) and POST /call/<Method> with a JSON array of
// arguments and the header X-Kavro-Token. Answers: 200 {"result": ...} or 200 {"error": text} when
// the method fails; every refusal is {"error": text} with its status: 400 for a malformed request
// (two Host headers, two different Content-Lengths, a target that is not a path, a page request
// with a body) or arguments that are not a JSON array of the right number and kinds; 403 for a
// missing or wrong token, or a Host or Origin other than 127.0.0.1:PORT or localhost:PORT; 404 for
// an unknown method or file; 405 for other methods; 408 for a request that does not arrive whole
// in time; 411 for a call without a length; 413 for a body over 1 MiB, chunked or not; 415 for a
// compressed body; 501 for a transfer coding other than chunked. Everything but the body is
// checked before the body is read.
//
// A hosted game adds POST /seat/<Method>, the lobby's calls (Lobby::seat_call) with the header
// X-Kavro-Seat (none to join), and, while a game is hosted, a second listener on the address the
// host chose. That listener serves the page and /seat/ only, with the same limits; its Host and
// Origin must name its own address and port. Everything else stays on 127.0.0.1. A seat's wait
// for events (/seat/Wait_for_events) is held on threads of its own, never an answering thread's.
class Web_server {
 public:
  Web_server(const Application& application, std::string token);
  ~Web_server() { stop(); }

  // Listens on 127.0.0.1:`port` (0 picks a free port) and serves on threads of its own; returns
  // once requests are being accepted, with the port, or with an error text.
  [[nodiscard]] std::expected<int, std::string> start(int port);
  // Stops serving and waits for the answers being made.
  void stop();

  // Serves `lobby`'s calls from now on; before, /seat/ is refused.
  void serve_lobby(Lobby& lobby) { lobby_ = &lobby; }
  // What the lobby needs of the shell: the listener on the network, opened and closed.
  Lobby_network lobby_network();
  // Listens on `address`:`port` (0 picks a free port) for a hosted game's players; gives the port.
  std::expected<int, std::string> open_network(const std::string& address, int port);
  std::unique_ptr<Connection_server> network_listener();
  // Listens on `port` of `address`, the network address served now, instead; the listener it
  // replaces stops once the requests it holds are answered. Gives the port, or why it cannot.
  std::expected<int, std::string> move_network(const std::string& address, int port);
  // Stops listening on the network.
  void close_network();

  // Answers the one whole request `stream` holds, as for a connection; sets `close` when the
  // connection must close after it.
  void answer(Exchange_stream& stream, bool& close);
  // Whether the request whose line and headers are `head` is refused before its body.
  bool refuses_head(std::string_view head, const Connection_ends& ends);
  // Whether the request whose line and headers are `head` waits for a hosted game's events, and
  // so is held on threads of its own.
  static bool holds(std::string_view head);

 private:
  // httplib's request parser and router, answering one request at a time from a stream.
  class Router : public httplib::Server {
   public:
    using httplib::Server::process_request;
  };
  // A request refused before its body is read.
  struct Refusal {
    int status;        ///< HTTP status
    std::string text;  ///< the error text
  };

  std::optional<Refusal> refusal_before_body(const httplib::Request& request) const;
  bool is_trusted_request(const httplib::Request& request) const;
  bool is_network_request(const httplib::Request& request) const;
  void serve_page(const httplib::Request& request, httplib::Response& response) const;
  void serve_call(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read_body,
                  bool seat) const;

  const Application& application_;
  const std::string token_;
  int port_ = 0;
  Router router_;
  Router head_router_;  // runs only the checks before the body: its answer's status is the verdict
  Connection_server connections_;
  Lobby* lobby_ = nullptr;

  mutable Mutex network_mutex_;
  std::unique_ptr<Connection_server> network_ KAVRO_GUARDED_BY(network_mutex_);
  std::string network_address_ KAVRO_GUARDED_BY(network_mutex_);
  int network_port_ KAVRO_GUARDED_BY(network_mutex_) = 0;
  // A listener closed by a call it is serving cannot wait for itself, and one replaced by another
  // port need not be waited for: it is stopped here instead.
  std::thread network_closing_;
};

}  // namespace kavro
