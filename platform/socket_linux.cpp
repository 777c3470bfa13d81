// platform sockets on Linux: BSD sockets, poll and an eventfd for the wakeup.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/socket.h"

namespace kavro::platform {
namespace {

// Non-blocking IPv4 TCP for one server loop: a listener is opened, waited on together with its
// connections, and each ready socket is then accepted from or read. Transfers translate the
// system's count and errno into an outcome, so callers do not look at errno. The wait rebuilds its
// poll list on each call and keeps nothing between calls. A Wakeup adds an eventfd to that list,
// letting another thread end the wait early.
Endpoint endpoint_of(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "";
  ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return {text, ntohs(address.sin_port)};
}

// poll takes an int and waits forever on a negative value, so -5 ms becomes 0 and anything above
// 2^30 ms, about 12 days, is cut to that.
int poll_timeout(std::chrono::milliseconds timeout) {
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 1 << 30));
}

// Must be called right after the transfer, while errno is still its own. Zero means the peer
// closed its side, so a receive must ask for at least one byte.
Transfer transfer_result(ssize_t count) {
  if (count > 0) return {Transfer::Outcome::moved, static_cast<std::size_t>(count)};
  if (count == 0) return {Transfer::Outcome::ended};
  if (errno == EAGAIN || errno == EWOULDBLOCK) return {Transfer::Outcome::would_block};
  return {Transfer::Outcome::failed};
}

}  // namespace

std::expected<Socket, std::string> listen_on_loopback(int port, int backlog) {
  return listen_on("127.0.0.1", port, backlog);
}

std::expected<Socket, std::string> listen_on(const std::string& text, int port, int backlog) {
  // Built once up front because every failing step below gives the same text.
  const auto failure = std::unexpected("cannot listen on " + text + ":" + std::to_string(port));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // Only dotted IPv4 text is accepted; a host name gives the failure without any lookup.
  if (::inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) return failure;
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener < 0) return failure;
  // Without SO_REUSEPORT no other listener can share the port.
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The bind comes first, since listen on an unbound socket would pick a port of its own. On
  // failure the socket is closed here, because the caller never receives it.
  if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, backlog) != 0) {
    ::close(listener);
    return failure;
  }
  return listener;
}

std::vector<std::string> network_addresses() {
  std::vector<std::string> found;
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    // An interface may carry no address at all, so the null test must precede the look at its
    // family. The family test is also what makes the cast to sockaddr_in below valid.
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK) != 0 ||
        (i->ifa_flags & IFF_UP) == 0)
      continue;
    found.push_back(endpoint_of(*reinterpret_cast<const sockaddr_in*>(i->ifa_addr)).address);
  }
  ::freeifaddrs(interfaces);
  return found;
}

// Needed after listening on port 0, when the system chose the port; 0 here means it could not be
// read.
int listening_port(Socket listener) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::optional<Accepted_connection> accept_connection(Socket listener) {
  sockaddr_in remote{};
  socklen_t length = sizeof remote;
  // The flags are given again because on Linux an accepted socket does not inherit them from its
  // listener.
  const int socket = ::accept4(listener, reinterpret_cast<sockaddr*>(&remote), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (socket < 0) return std::nullopt;
  sockaddr_in local{};
  length = sizeof local;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return Accepted_connection{socket, endpoint_of(remote), endpoint_of(local)};
}

Transfer receive_some(Socket socket, char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t count = ::recv(socket, bytes, size, MSG_DONTWAIT);
    // A signal interrupted the call before any byte moved, so it is simply repeated.
    if (count < 0 && errno == EINTR) continue;
    return transfer_result(count);
  }
}

Transfer send_some(Socket socket, const char* bytes, std::size_t size) {
  for (;;) {
    // MSG_NOSIGNAL turns a write to a vanished peer into an EPIPE error; without it SIGPIPE would
    // end the process by default.
    const ssize_t count = ::send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0 && errno == EINTR) continue;
    // For a send, zero does not mean that the peer ended, so it must not reach transfer_result,
    // which would say so.
    if (count == 0) return {Transfer::Outcome::would_block};
    return transfer_result(count);
  }
}

// Bytes already queued are still delivered before the peer sees the end, and receiving stays
// possible.
void stop_sending(Socket socket) { ::shutdown(socket, SHUT_WR); }

void close_socket(Socket socket) {
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

bool wait_until_readable(std::span<Watched_socket> sockets, std::chrono::milliseconds timeout) {
  std::vector<pollfd> watched;
  watched.reserve(sockets.size());
  for (const Watched_socket& socket : sockets) watched.push_back({socket.socket, POLLIN, 0});
  const int ready = ::poll(watched.data(), watched.size(), poll_timeout(timeout));
  // A signal that cuts the wait short is not a failure; the ready flags then keep the values they
  // came in with.
  if (ready < 0) return errno == EINTR;
  // Any event counts, not just POLLIN: poll also reports hang-ups and errors unasked, and the next
  // receive then tells which it was.
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = watched[i].revents != 0;
  return true;
}

bool wait_until_writable(Socket socket, std::chrono::milliseconds timeout) {
  pollfd writable{socket, POLLOUT, 0};
  // A timeout gives 0 and a failure -1, and both come out as false. An error on the socket counts
  // as writable, so the next send reports it.
  return ::poll(&writable, 1, poll_timeout(timeout)) > 0;
}

Wakeup::Wakeup() {
  // The eventfd holds a counter that starts at 0 and is readable while it is above 0. Being
  // non-blocking, it lets clear return at once when nothing was signalled.
  read_end_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  valid_ = read_end_ >= 0;
}

Wakeup::~Wakeup() {
  if (valid_) ::close(read_end_);
}

void Wakeup::signal() {
  const std::uint64_t one = 1;
  // Adds 1 to the counter. The result can be ignored: a counter too full to take more is readable
  // already.
  [[maybe_unused]] const ssize_t written = ::write(read_end_, &one, sizeof one);
}

void Wakeup::clear() {
  std::uint64_t count = 0;
  // One read returns the whole count and resets it to 0, so three signals before a wait need only
  // one clear.
  [[maybe_unused]] const ssize_t read = ::read(read_end_, &count, sizeof count);
}

}  // namespace kavro::platform
