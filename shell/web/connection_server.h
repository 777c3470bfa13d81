// Connection_server: HTTP connections on 127.0.0.1, held cheaply while requests arrive, answered on a few threads.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "shell/web/exchange_stream.h"
#include "shell/worker_pool.h"
#include "simulation/base/mutex.h"

namespace kavro {

// A Connection_server listens on 127.0.0.1 and keeps every open connection in one polling thread
// until a whole request has arrived (framed by frame_request), so idle, slow and trickling peers
// hold no thread; each whole request is then answered by `answer` on a fixed pool of threads, and
// pipelined requests are answered in turn. The bounds of http_limits.h apply: a deadline for a
// request to arrive whole and for an answer to leave, an idle timeout, a cap on connections in
// total and per peer address (the connection that has waited longest makes room for a new one),
// on the bytes of one request and on the bytes held for all. Requests that wait for something to
// happen are answered on a bounded pool of their own, so they never starve the others; past its
// bound such a request is refused at once with 503.
class Connection_server {
 public:
  // Answers the one request `stream` holds; sets `close` when the connection must close after it.
  using Answer = std::function<void(Exchange_stream& stream, bool& close)>;
  // Whether a request is refused on its request line and headers alone (`head`) and the ends of
  // its connection; such a request is answered at once, its body never read.
  using Refuses_head = std::function<bool(std::string_view head, const Connection_ends& ends)>;
  // Whether the request whose line and headers are `head` may be held until something happens;
  // such requests are answered on threads of their own (http_limits::held_requests).
  using Holds = std::function<bool(std::string_view head)>;

  Connection_server(Answer answer, Refuses_head refuses_head, Holds holds = nullptr);
  ~Connection_server();
  Connection_server(const Connection_server&) = delete;
  Connection_server& operator=(const Connection_server&) = delete;

  // Listens on 127.0.0.1:`port` (0 picks a free port); gives the port, or an error text when the
  // port cannot be had. Connections wait until serve().
  [[nodiscard]] std::expected<int, std::string> listen(int port) { return listen("127.0.0.1", port); }
  // Listens on `address`:`port` instead: a hosted game's listener on the local network.
  [[nodiscard]] std::expected<int, std::string> listen(const std::string& address, int port);
  // Whether the calling thread answers held requests (those `holds` picked).
  static bool answering_held();

  // Serves on threads of its own, after a successful listen().
  void serve();
  // Stops accepting, lets answers being made finish, and closes every connection. Idempotent.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;

  using Socket = platform::Socket;

  void poll_loop();
  void accept_all();
  void receive(Connection& connection);
  void drain(Connection& connection);
  void hand_to_worker(Socket socket);
  bool holds_next(const Connection& connection) const;
  void answer_requests(Connection& connection);
  void take_back_returned();
  void close_expired(Clock::time_point now);
  void keep_buffered_bytes_bounded(const Connection& reading);
  bool evict_longest_waiting(const std::string* peer, const Connection* except);
  void close_connection(Socket socket);
  Clock::time_point expiry(const Connection& connection) const;

  Answer answer_;
  Refuses_head refuses_head_;
  Holds holds_;
  std::optional<Socket> listener_;
  platform::Wakeup wakeup_;  // interrupts the wait of the polling thread
  std::thread polling_;
  std::unique_ptr<Worker_pool> workers_;
  std::unique_ptr<Worker_pool> held_workers_;  ///< only when holds_ is set

  // Owned by the polling thread: every open connection, whether waiting or with a worker.
  std::map<Socket, std::unique_ptr<Connection>> connections_;
  std::map<std::string, std::size_t> per_peer_;
  std::size_t held_ = 0;  ///< connections with a held worker

  Mutex returned_mutex_;
  std::vector<Socket> returned_ KAVRO_GUARDED_BY(returned_mutex_);  ///< connections whose worker is done
  bool stopping_ KAVRO_GUARDED_BY(returned_mutex_) = false;
};

}  // namespace kavro
