// Connection_server: accepting, receiving, deadlines and caps on the polling thread; answering on the pool.
#include "shell/web/connection_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/platform.h"
#include "shell/web/http_limits.h"
#include "shell/web/request_framing.h"
#include "simulation/json/writer.h"

namespace kavro {

// One open connection. While `answering`, only its worker touches it; otherwise only the polling thread.
struct Connection_server::Connection {
  int socket = -1;
  Connection_ends ends;
  std::string received;                 ///< bytes of requests not answered yet
  Clock::time_point waiting_since;      ///< when the wait for the current request (or its first byte) began
  bool answering = false;               ///< a worker has it
  bool head_checked = false;            ///< the current request's head was checked
  std::size_t refused_head_size = 0;    ///< when not 0, the current request is refused on its head of this size
  bool continue_sent = false;           ///< "100 Continue" went out for the current request
  bool close = false;                   ///< to be closed once back from the worker
  bool draining = false;                ///< answered for the last time; what still arrives is dropped
  std::size_t drained = 0;              ///< bytes dropped while draining
};

namespace {

using namespace std::chrono_literals;

std::string address_text(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

// Sends what fits without waiting; for the short answers the polling thread gives itself.
void send_now(int socket, std::string_view bytes) {
  [[maybe_unused]] const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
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

int milliseconds_until(std::chrono::steady_clock::time_point when, std::chrono::steady_clock::time_point now) {
  if (when <= now) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(when - now).count());
}

}  // namespace

Connection_server::Connection_server(Answer answer, Refuses_head refuses_head)
    : answer_(std::move(answer)), refuses_head_(std::move(refuses_head)) {}

Connection_server::~Connection_server() { stop(); }

std::expected<int, std::string> Connection_server::listen(int port) {
  const auto failure = [&] {
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port));
  };
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return failure();
  // Only reuse a port left waiting by a closed server; sharing it with a live one would split the
  // player's requests between two programs.
  platform::keep_port_to_itself(listener_);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return failure();
  if (::listen(listener_, http_limits::listen_backlog) != 0) return failure();
  socklen_t length = sizeof address;
  if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return failure();
  port_ = ntohs(address.sin_port);

  wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_ < 0) return failure();
  return port_;
}

void Connection_server::serve() {
  workers_ = std::make_unique<Worker_pool>(http_limits::answering_threads);
  polling_ = std::thread([this] { poll_loop(); });
}

void Connection_server::stop() {
  if (!polling_.joinable()) return;
  {
    std::lock_guard lock(returned_mutex_);
    stopping_ = true;
  }
  wake_poller();
  polling_.join();
  workers_->shutdown();  // answers being made finish first
  ::close(listener_);
  ::close(wake_);
  listener_ = wake_ = -1;
  while (!connections_.empty()) close_connection(connections_.begin()->first);
  returned_.clear();
}

void Connection_server::wake_poller() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

void Connection_server::poll_loop() {
  std::vector<pollfd> watched;
  for (;;) {
    const Clock::time_point now = Clock::now();
    close_expired(now);
    watched.assign({{wake_, POLLIN, 0}, {listener_, POLLIN, 0}});
    Clock::time_point next = now + http_limits::idle_timeout;
    for (const auto& [socket, connection] : connections_) {
      if (connection->answering) continue;
      watched.push_back({socket, POLLIN, 0});
      next = std::min(next, expiry(*connection));
    }
    const int ready = ::poll(watched.data(), watched.size(), milliseconds_until(next, now));
    if (ready < 0 && errno != EINTR) return;

    {
      std::lock_guard lock(returned_mutex_);
      if (stopping_) return;
    }
    if (watched[0].revents != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t drained = ::read(wake_, &count, sizeof count);
    }
    take_back_returned();
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      const auto found = connections_.find(watched[i].fd);
      if (found != connections_.end() && !found->second->answering) receive(*found->second);
    }
    if (watched[1].revents != 0) accept_all();
  }
}

Connection_server::Clock::time_point Connection_server::expiry(const Connection& connection) const {
  if (connection.draining) return connection.waiting_since + http_limits::linger_time;
  return connection.waiting_since +
         (connection.received.empty() ? http_limits::idle_timeout : http_limits::request_deadline);
}

void Connection_server::close_expired(Clock::time_point now) {
  std::vector<int> expired;
  for (const auto& [socket, connection] : connections_)
    if (!connection->answering && expiry(*connection) <= now) expired.push_back(socket);
  for (const int socket : expired) {
    const Connection& connection = *connections_.at(socket);
    if (!connection.draining && !connection.received.empty())
      send_now(socket, refusal(408, "Request Timeout", "the request did not arrive in time"));
    close_connection(socket);
  }
}

void Connection_server::accept_all() {
  for (;;) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int socket = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) return;  // none waiting (or out of descriptors: the next poll tries again)
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->ends.remote_address = address_text(peer);
    connection->ends.remote_port = ntohs(peer.sin_port);
    sockaddr_in local{};
    length = sizeof local;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
    connection->ends.local_address = address_text(local);
    connection->ends.local_port = ntohs(local.sin_port);
    connection->waiting_since = Clock::now();
    // Answers are small and go out in pieces; waiting to merge them costs a browser tens of milliseconds.
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

    const std::string& peer_address = connection->ends.remote_address;
    const bool peer_full = per_peer_[peer_address] >= http_limits::max_connections_per_peer;
    const bool all_full = connections_.size() >= http_limits::max_connections;
    if ((peer_full && !evict_longest_waiting(&peer_address, -1)) || (!peer_full && all_full && !evict_longest_waiting(nullptr, -1))) {
      ::close(socket);  // every place is taken by a connection being answered
      continue;
    }
    ++per_peer_[peer_address];
    connections_.emplace(socket, std::move(connection));
  }
}

bool Connection_server::evict_longest_waiting(const std::string* peer, int except) {
  Connection* longest = nullptr;
  for (const auto& [socket, connection] : connections_) {
    if (connection->answering || socket == except) continue;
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
    const ssize_t n = ::recv(connection.socket, connection.received.data() + held, connection.received.size() - held, MSG_DONTWAIT);
    connection.received.resize(held + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n > 0) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    return close_connection(connection.socket);  // closed by the peer, or failed
  }
  // The request's deadline runs from its first byte.
  if (was_empty && !connection.received.empty()) connection.waiting_since = Clock::now();

  const Request_frame frame =
      frame_request(connection.received, http_limits::max_head_bytes, http_limits::max_body_bytes);
  if (frame.complete) return hand_to_worker(connection.socket);
  if (frame.head_complete && !connection.head_checked) {
    connection.head_checked = true;
    if (refuses_head_(std::string_view(connection.received).substr(0, frame.head_size))) {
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
  keep_buffered_bytes_bounded(connection.socket);
}

void Connection_server::drain(Connection& connection) {
  char dropped[16 * 1024];
  for (;;) {
    const ssize_t n = ::recv(connection.socket, dropped, sizeof dropped, MSG_DONTWAIT);
    connection.drained += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    if (connection.drained > http_limits::max_body_bytes) break;  // enough time given to a peer that keeps sending
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    break;  // the peer has read its answer and closed
  }
  close_connection(connection.socket);
}

void Connection_server::keep_buffered_bytes_bounded(int reading) {
  for (;;) {
    std::size_t held = 0;
    for (const auto& [socket, connection] : connections_)
      if (!connection->answering) held += connection->received.size();
    if (held <= http_limits::max_buffered_bytes) return;
    if (!evict_longest_waiting(nullptr, reading)) return close_connection(reading);
  }
}

void Connection_server::hand_to_worker(int socket) {
  Connection& connection = *connections_.at(socket);
  connection.answering = true;
  const bool posted = workers_->post([this, &connection] {
    answer_requests(connection);
    {
      std::lock_guard lock(returned_mutex_);
      returned_.push_back(connection.socket);
    }
    wake_poller();
  });
  if (!posted) connection.answering = false;  // stopping: the connection is closed with the rest
}

void Connection_server::answer_requests(Connection& connection) {
  // Every whole request received is answered in turn, pipelined ones included.
  for (;;) {
    Request_frame frame =
        frame_request(connection.received, http_limits::max_head_bytes, http_limits::max_body_bytes);
    if (connection.refused_head_size != 0) frame = {.complete = true, .size = connection.refused_head_size};
    if (!frame.complete) break;
    std::optional<Clock::time_point> deadline;
    const int socket = connection.socket;
    Exchange_stream stream(std::string_view(connection.received).substr(0, frame.size), connection.ends,
                           [&](const char* bytes, std::size_t size) -> ssize_t {
                             if (!deadline) deadline = Clock::now() + http_limits::answer_deadline;
                             for (;;) {
                               const ssize_t n = ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                               if (n >= 0) return n;
                               if (errno == EINTR) continue;
                               if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
                               const auto now = Clock::now();
                               if (now >= *deadline) return -1;  // the peer does not read its answer
                               pollfd writable{socket, POLLOUT, 0};
                               ::poll(&writable, 1, milliseconds_until(*deadline, now));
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
  std::vector<int> returned;
  {
    std::lock_guard lock(returned_mutex_);
    returned.swap(returned_);
  }
  for (const int socket : returned) {
    Connection& connection = *connections_.at(socket);
    connection.answering = false;
    if (!connection.close) continue;
    // Closing at once with unread bytes would reset the connection, and the peer could lose the
    // answer before reading it: end our side, then drop what still arrives for a moment.
    ::shutdown(socket, SHUT_WR);
    connection.draining = true;
    connection.received.clear();
    connection.waiting_since = Clock::now();
  }
}

void Connection_server::close_connection(int socket) {
  const auto found = connections_.find(socket);
  if (found == connections_.end()) return;
  if (--per_peer_[found->second->ends.remote_address] == 0) per_peer_.erase(found->second->ends.remote_address);
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
  connections_.erase(found);
}

}  // namespace kavro
