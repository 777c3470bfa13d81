// Connection_server: accepting, receiving, deadlines and caps on the polling thread; answering on the pool.
#include "shell/web/connection_server.h"

#include <algorithm>

#include "shell/web/http_limits.h"
#include "shell/web/request_framing.h"
#include "simulation/json/writer.h"

namespace kavro {

// One open connection. While `answering`, only its worker touches it; otherwise only the polling thread.
struct Connection_server::Connection {
  platform::Socket socket{};
  Connection_ends ends;
  std::string received;               ///< bytes of requests not answered yet
  Clock::time_point waiting_since;    ///< when the wait for the current request (or its first byte) began
  bool answering = false;             ///< a worker has it
  bool held = false;                  ///< that worker is one of the held requests' pool
  bool hand_on = false;               ///< its next request belongs to the other pool
  bool head_checked = false;          ///< the current request's head was checked
  std::size_t refused_head_size = 0;  ///< when not 0, the current request is refused on its head of this size
  bool continue_sent = false;         ///< "100 Continue" went out for the current request
  bool close = false;                 ///< to be closed once back from the worker
  bool draining = false;              ///< answered for the last time; what still arrives is dropped
  std::size_t drained = 0;            ///< bytes dropped while draining
};

namespace {

using Transfer = platform::Transfer;

thread_local bool on_held_thread = false;

// Sends what fits without waiting; for the short answers the polling thread gives itself.
void send_now(platform::Socket socket, std::string_view bytes) {
  [[maybe_unused]] const Transfer sent = platform::send_some(socket, bytes.data(), bytes.size());
}

// The answer the polling thread gives a request it refuses itself, in the form every refusal takes.
std::string refusal(int status, std::string_view reason, std::string_view text) {
  std::string body = "{\"error\":";
  json::append_string(body, text);
  body += '}';
  return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::chrono::milliseconds time_until(std::chrono::steady_clock::time_point when,
                                     std::chrono::steady_clock::time_point now) {
  if (when <= now) return {};
  return std::chrono::ceil<std::chrono::milliseconds>(when - now);
}

}  // namespace

Connection_server::Connection_server(Answer answer, Refuses_head refuses_head, Holds holds)
    : answer_(std::move(answer)), refuses_head_(std::move(refuses_head)), holds_(std::move(holds)) {}

Connection_server::~Connection_server() { stop(); }

bool Connection_server::answering_held() { return on_held_thread; }

std::expected<int, std::string> Connection_server::listen(const std::string& address, int port) {
  if (!wakeup_.valid()) return std::unexpected("cannot listen on " + address + ":" + std::to_string(port));
  const auto listener = platform::listen_on(address, port, http_limits::listen_backlog);
  if (!listener) return std::unexpected(listener.error());
  listener_ = *listener;
  return platform::listening_port(*listener_);
}

void Connection_server::serve() {
  workers_ = std::make_unique<Worker_pool>(http_limits::answering_threads);
  if (holds_) held_workers_ = std::make_unique<Worker_pool>(http_limits::held_requests);
  polling_ = std::thread([this] { poll_loop(); });
}

void Connection_server::stop() {
  if (!polling_.joinable()) return;
  {
    Mutex_lock lock(returned_mutex_);
    stopping_ = true;
  }
  wakeup_.signal();
  polling_.join();
  workers_->shutdown();  // answers being made finish first
  if (held_workers_) held_workers_->shutdown();
  platform::close_socket(*listener_);
  listener_.reset();
  while (!connections_.empty()) close_connection(connections_.begin()->first);
  Mutex_lock lock(returned_mutex_);
  returned_.clear();
}

void Connection_server::poll_loop() {
  std::vector<platform::Watched_socket> watched;
  for (;;) {
    const Clock::time_point now = Clock::now();
    close_expired(now);
    watched.assign({{wakeup_.waitable()}, {*listener_}});
    Clock::time_point next = now + http_limits::idle_timeout;
    for (const auto& [socket, connection] : connections_) {
      if (connection->answering) continue;
      watched.push_back({socket});
      next = std::min(next, expiry(*connection));
    }
    if (!platform::wait_until_readable(watched, time_until(next, now))) return;

    {
      Mutex_lock lock(returned_mutex_);
      if (stopping_) return;
    }
    if (watched[0].ready) wakeup_.clear();
    take_back_returned();
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (!watched[i].ready) continue;
      const auto found = connections_.find(watched[i].socket);
      if (found != connections_.end() && !found->second->answering) receive(*found->second);
    }
    if (watched[1].ready) accept_all();
  }
}

Connection_server::Clock::time_point Connection_server::expiry(const Connection& connection) const {
  if (connection.draining) return connection.waiting_since + http_limits::linger_time;
  return connection.waiting_since +
         (connection.received.empty() ? http_limits::idle_timeout : http_limits::request_deadline);
}

void Connection_server::close_expired(Clock::time_point now) {
  std::vector<Socket> expired;
  for (const auto& [socket, connection] : connections_)
    if (!connection->answering && expiry(*connection) <= now) expired.push_back(socket);
  for (const Socket socket : expired) {
    const Connection& connection = *connections_.at(socket);
    if (!connection.draining && !connection.received.empty())
      send_now(socket, refusal(408, "Request Timeout", "the request did not arrive in time"));
    close_connection(socket);
  }
}

void Connection_server::accept_all() {
  for (;;) {
    // None waiting, or out of descriptors: the next wait tries again.
    std::optional<platform::Accepted_connection> accepted = platform::accept_connection(*listener_);
    if (!accepted) return;
    auto connection = std::make_unique<Connection>();
    connection->socket = accepted->socket;
    connection->ends = {.remote_address = std::move(accepted->remote.address),
                        .remote_port = accepted->remote.port,
                        .local_address = std::move(accepted->local.address),
                        .local_port = accepted->local.port};
    connection->waiting_since = Clock::now();

    const std::string& peer_address = connection->ends.remote_address;
    const bool peer_full = per_peer_[peer_address] >= http_limits::max_connections_per_peer;
    const bool all_full = connections_.size() >= http_limits::max_connections;
    if ((peer_full && !evict_longest_waiting(&peer_address, nullptr)) ||
        (!peer_full && all_full && !evict_longest_waiting(nullptr, nullptr))) {
      platform::close_socket(accepted->socket);  // every place is taken by a connection being answered
      continue;
    }
    ++per_peer_[peer_address];
    connections_.emplace(accepted->socket, std::move(connection));
  }
}

bool Connection_server::evict_longest_waiting(const std::string* peer, const Connection* except) {
  Connection* longest = nullptr;
  for (const auto& [socket, connection] : connections_) {
    if (connection->answering || connection.get() == except) continue;
    if (peer != nullptr && connection->ends.remote_address != *peer) continue;
    if (longest == nullptr || connection->waiting_since < longest->waiting_since) longest = connection.get();
  }
  if (longest == nullptr) return false;
  close_connection(longest->socket);
  return true;
}

void Connection_server::receive(Connection& connection) {
  if (connection.draining) return drain(connection);
  const bool was_empty = connection.received.empty();
  for (;;) {
    const std::size_t held = connection.received.size();
    if (held >= http_limits::max_request_bytes) break;
    connection.received.resize(std::min(held + 64 * 1024, http_limits::max_request_bytes));
    const Transfer got =
        platform::receive_some(connection.socket, connection.received.data() + held, connection.received.size() - held);
    connection.received.resize(held + got.bytes);
    if (got.outcome == Transfer::Outcome::moved) continue;
    if (got.outcome == Transfer::Outcome::would_block) break;
    return close_connection(connection.socket);  // closed by the peer, or failed
  }
  // The request's deadline runs from its first byte.
  if (was_empty && !connection.received.empty()) connection.waiting_since = Clock::now();

  const Request_frame frame =
      frame_request(connection.received, http_limits::max_head_bytes, http_limits::max_body_bytes);
  if (frame.complete) return hand_to_worker(connection.socket);
  if (frame.head_complete && !connection.head_checked) {
    connection.head_checked = true;
    if (refuses_head_(std::string_view(connection.received).substr(0, frame.head_size), connection.ends)) {
      connection.refused_head_size = frame.head_size;
      return hand_to_worker(connection.socket);
    }
  }
  if (connection.received.size() >= http_limits::max_request_bytes) {
    send_now(connection.socket, refusal(413, "Payload Too Large", "the request is over 1 MiB"));
    return close_connection(connection.socket);
  }
  if (frame.expects_continue && !connection.continue_sent) {
    send_now(connection.socket, "HTTP/1.1 100 Continue\r\n\r\n");
    connection.continue_sent = true;
  }
  keep_buffered_bytes_bounded(connection);
}

void Connection_server::drain(Connection& connection) {
  char dropped[16 * 1024];
  for (;;) {
    const Transfer got = platform::receive_some(connection.socket, dropped, sizeof dropped);
    connection.drained += got.bytes;
    if (connection.drained > http_limits::max_body_bytes) break;  // enough time given to a peer that keeps sending
    if (got.outcome == Transfer::Outcome::moved) continue;
    if (got.outcome == Transfer::Outcome::would_block) return;
    break;  // the peer has read its answer and closed
  }
  close_connection(connection.socket);
}

void Connection_server::keep_buffered_bytes_bounded(const Connection& reading) {
  for (;;) {
    std::size_t held = 0;
    for (const auto& [socket, connection] : connections_)
      if (!connection->answering) held += connection->received.size();
    if (held <= http_limits::max_buffered_bytes) return;
    if (!evict_longest_waiting(nullptr, &reading)) return close_connection(reading.socket);
  }
}

bool Connection_server::holds_next(const Connection& connection) const {
  if (!holds_ || connection.refused_head_size != 0) return false;
  const Request_frame frame =
      frame_request(connection.received, http_limits::max_head_bytes, http_limits::max_body_bytes);
  return frame.head_complete && holds_(std::string_view(connection.received).substr(0, frame.head_size));
}

void Connection_server::hand_to_worker(Socket socket) {
  Connection& connection = *connections_.at(socket);
  const bool held = holds_next(connection);
  if (held && held_ >= http_limits::held_requests) {
    send_now(socket,
             refusal(503, "Service Unavailable", "too many requests are waiting already; ask again in a moment"));
    return close_connection(socket);
  }
  connection.answering = true;
  connection.held = held;
  Worker_pool& pool = held ? *held_workers_ : *workers_;
  const bool posted = pool.post([this, &connection, held] {
    on_held_thread = held;
    answer_requests(connection);
    {
      Mutex_lock lock(returned_mutex_);
      returned_.push_back(connection.socket);
    }
    wakeup_.signal();
  });
  if (!posted) {
    connection.answering = connection.held = false;  // stopping: the connection is closed with the rest
    return;
  }
  if (held) ++held_;
}

void Connection_server::answer_requests(Connection& connection) {
  // Every whole request received is answered in turn, pipelined ones included.
  for (;;) {
    Request_frame frame = frame_request(connection.received, http_limits::max_head_bytes, http_limits::max_body_bytes);
    if (connection.refused_head_size != 0) frame = {.complete = true, .size = connection.refused_head_size};
    if (!frame.complete) break;
    // A pipelined request for the other pool goes back to be handed on, so a held request never
    // takes an answering thread.
    if (holds_next(connection) != connection.held) {
      connection.hand_on = true;
      return;
    }
    std::optional<Clock::time_point> deadline;
    const Socket socket = connection.socket;
    Exchange_stream stream(std::string_view(connection.received).substr(0, frame.size), connection.ends,
                           [&](const char* bytes, std::size_t size) -> ssize_t {
                             if (!deadline) deadline = Clock::now() + http_limits::answer_deadline;
                             for (;;) {
                               const Transfer sent = platform::send_some(socket, bytes, size);
                               if (sent.outcome == Transfer::Outcome::moved) return static_cast<ssize_t>(sent.bytes);
                               if (sent.outcome != Transfer::Outcome::would_block) return -1;
                               const auto now = Clock::now();
                               if (now >= *deadline) return -1;  // the peer does not read its answer
                               platform::wait_until_writable(socket, time_until(*deadline, now));
                             }
                           });
    bool close = false;
    answer_(stream, close);
    connection.received.erase(0, frame.size);
    connection.continue_sent = connection.head_checked = false;
    connection.refused_head_size = 0;
    // A refused request may have left its body unread, so the next request's start is unknown.
    if (close || stream.answered_status() == 0 || stream.answered_status() >= 400 || !stream.read_whole_request() ||
        !stream.answer_sent()) {
      connection.close = true;
      return;
    }
  }
  connection.waiting_since = Clock::now();
}

void Connection_server::take_back_returned() {
  std::vector<Socket> returned;
  {
    Mutex_lock lock(returned_mutex_);
    returned.swap(returned_);
  }
  for (const Socket socket : returned) {
    Connection& connection = *connections_.at(socket);
    connection.answering = false;
    if (connection.held) --held_;
    connection.held = false;
    if (connection.hand_on && !connection.close) {
      connection.hand_on = false;
      hand_to_worker(socket);
      continue;
    }
    if (!connection.close) continue;
    // Closing at once with unread bytes would reset the connection, and the peer could lose the
    // answer before reading it: end our side, then drop what still arrives for a moment.
    platform::stop_sending(socket);
    connection.draining = true;
    connection.received.clear();
    connection.waiting_since = Clock::now();
  }
}

void Connection_server::close_connection(Socket socket) {
  const auto found = connections_.find(socket);
  if (found == connections_.end()) return;
  if (--per_peer_[found->second->ends.remote_address] == 0) per_peer_.erase(found->second->ends.remote_address);
  platform::close_socket(socket);
  connections_.erase(found);
}

}  // namespace kavro
