// platform sockets: non-blocking TCP on 127.0.0.1 and waiting on many sockets, for kavro-web's server.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kavro::platform {

// A socket as the system names it.
#ifdef _WIN32
using Socket = std::uintptr_t;
#else
using Socket = int;
#endif

// One end of a connection.
struct Endpoint {
  std::string address;  ///< IP address as text
  int port = 0;
};

// Listens on 127.0.0.1:`port` (0 picks a free port) without blocking, queueing up to `backlog`
// connections. It may take a port a closed connection still holds, but never shares one with
// another listener (that would split the player's requests between two programs).
[[nodiscard]] std::expected<Socket, std::string> listen_on_loopback(int port, int backlog);
// Listens as listen_on_loopback does, on the IPv4 address `address` (dotted, e.g. 192.168.1.20)
// instead: a hosted game's players reach it there.
[[nodiscard]] std::expected<Socket, std::string> listen_on(const std::string& address, int port, int backlog);
// This machine's IPv4 addresses on its networks, loopback left out, as dotted text.
std::vector<std::string> network_addresses();
// The port a listening socket was given.
int listening_port(Socket listener);

// A connection taken from a listener: non-blocking, with small writes sent at once (the answers
// are small and go out in pieces; merging them costs a browser tens of milliseconds).
struct Accepted_connection {
  Socket socket;
  Endpoint remote;
  Endpoint local;
};
// The next connection waiting on `listener`; none when none waits or it cannot be taken now.
std::optional<Accepted_connection> accept_connection(Socket listener);

// What one non-blocking receive or send did.
struct Transfer {
  enum class Outcome { moved, would_block, ended, failed };
  Outcome outcome;
  std::size_t bytes = 0;  ///< bytes moved, when `moved`
};
// Receives what has arrived, up to `size` bytes; `ended` once the peer has closed its side.
Transfer receive_some(Socket socket, char* bytes, std::size_t size);
// Sends what the system takes now of `size` bytes; a vanished peer is `failed`, never a signal.
Transfer send_some(Socket socket, const char* bytes, std::size_t size);

// Ends our side of the connection; the peer reads to the end of what was sent.
void stop_sending(Socket socket);
// Ends the connection in both directions and gives the socket back.
void close_socket(Socket socket);

// A socket waited on by wait_until_readable.
struct Watched_socket {
  Socket socket;
  bool ready = false;  ///< set when it has bytes to read, a connection to accept, or its peer ended
};
// Waits until one of `sockets` is ready or `timeout` passes, and marks those that are. False only
// when the wait itself failed.
bool wait_until_readable(std::span<Watched_socket> sockets, std::chrono::milliseconds timeout);
// Waits until `socket` takes more bytes to send or `timeout` passes; false when it did not.
bool wait_until_writable(Socket socket, std::chrono::milliseconds timeout);

// A socket-like handle that one thread waits on among its sockets and any thread can signal,
// to interrupt wait_until_readable.
class Wakeup {
 public:
  Wakeup();
  ~Wakeup();
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  // False when the system could not make one.
  bool valid() const { return valid_; }
  // What to watch with wait_until_readable.
  Socket waitable() const { return read_end_; }
  // Makes the waitable ready; safe from any thread.
  void signal();
  // Makes it not ready again, after a wait saw it.
  void clear();

 private:
  Socket read_end_{};
  bool valid_ = false;
};

}  // namespace kavro::platform
