// platform sockets on Windows: Winsock 2, WSAPoll, and a UDP socket sending to itself for the wakeup.
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which it needs.
#include <iphlpapi.h>

#include <algorithm>
#include <vector>

#include "platform/socket.h"

namespace kavro::platform {
namespace {

// Winsock is started once for the process, before the first socket, and left running.
bool winsock_started() {
  // A static local is initialised once even when several threads arrive together. The result is
  // kept, so a failed start is not tried again and later calls give false too.
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// The header names sockets by a plain integer so that it need not include winsock2.h; this turns
// one back into the system's type.
SOCKET native(Socket socket) { return static_cast<SOCKET>(socket); }

bool make_non_blocking(SOCKET socket) {
  u_long yes = 1;
  // Winsock has no flag like MSG_DONTWAIT, so a socket that misses this step would block the whole
  // server loop in a receive or send.
  return ioctlsocket(socket, FIONBIO, &yes) == 0;
}

Endpoint endpoint_of(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "";
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return {text, ntohs(address.sin_port)};
}

// The wakeup socket's address; port 0 lets the system choose a free one at the bind.
sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return address;
}

int poll_timeout(std::chrono::milliseconds timeout) {
  // WSAPoll waits forever on a negative timeout, so -5 ms becomes 0; the upper limit of 2^30 ms
  // keeps the value within an int.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 1 << 30));
}

// Winsock takes lengths as int. A size of 3 GB is cut to 1 GB, which callers see as an ordinary
// partial transfer.
int size_for_winsock(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, 1 << 30)); }

// Winsock reports through WSAGetLastError instead of errno, and the value must be read before
// another socket call replaces it. A count of zero means the peer closed its side, so receives
// must ask for at least one byte.
Transfer transfer_result(int count) {
  if (count > 0) return {Transfer::Outcome::moved, static_cast<std::size_t>(count)};
  if (count == 0) return {Transfer::Outcome::ended};
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return {Transfer::Outcome::would_block};
  return {Transfer::Outcome::failed};
}

}  // namespace

std::expected<Socket, std::string> listen_on_loopback(int port, int backlog) {
  return listen_on("127.0.0.1", port, backlog);
}

std::expected<Socket, std::string> listen_on(const std::string& text, int port, int backlog) {
  const auto failure = std::unexpected("cannot listen on " + text + ":" + std::to_string(port));
  // Comes before inet_pton and socket, which fail while Winsock is not started.
  if (!winsock_started()) return failure;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) return failure;
  const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return failure;
  // SO_REUSEADDR on Windows would let any other program take the port over; this refuses that.
  const BOOL yes = TRUE;
  // Has to be set before the bind, which is the moment the port is claimed.
  setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
  if (!make_non_blocking(listener) ||
      ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, backlog) != 0) {
    // Any of the three steps may have failed, and the caller never receives this socket, so it is
    // closed here.
    closesocket(listener);
    return failure;
  }
  return static_cast<Socket>(listener);
}

std::vector<std::string> network_addresses() {
  std::vector<std::string> found;
  // A first guess that saves asking for the size; when it is too small, the call writes the size
  // it needs into `size`.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer(size);
  auto* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
  // Leaves out lists that are not read below, which keeps the answer smaller.
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  if (GetAdaptersAddresses(AF_INET, flags, nullptr, adapters, &size) == ERROR_BUFFER_OVERFLOW) {
    buffer.resize(size);
    // resize may have moved the buffer, so the old pointer must not be used again.
    adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
  }
  // Fills the buffer in its final size. A failure, also when there are no adapters at all, gives
  // an empty list.
  if (GetAdaptersAddresses(AF_INET, flags, nullptr, adapters, &size) != NO_ERROR) return found;
  for (const IP_ADAPTER_ADDRESSES* a = adapters; a != nullptr; a = a->Next) {
    // Adapters that are down or loopback are passed over, as other machines cannot reach this one
    // through them.
    if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    // One adapter can hold several addresses, and each is listed. AF_INET was asked for above, so
    // the cast to sockaddr_in holds.
    for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u != nullptr; u = u->Next)
      found.push_back(endpoint_of(*reinterpret_cast<const sockaddr_in*>(u->Address.lpSockaddr)).address);
  }
  return found;
}

// Tells which port the system chose after listening on port 0; gives 0 when it cannot be read.
int listening_port(Socket listener) {
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(native(listener), reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

std::optional<Accepted_connection> accept_connection(Socket listener) {
  sockaddr_in remote{};
  int length = sizeof remote;
  const SOCKET socket = ::accept(native(listener), reinterpret_cast<sockaddr*>(&remote), &length);
  if (socket == INVALID_SOCKET) return std::nullopt;
  // A connection that would block is dropped rather than handed on, since one silent peer could
  // then stall the server.
  if (!make_non_blocking(socket)) {
    closesocket(socket);
    return std::nullopt;
  }
  sockaddr_in local{};
  length = sizeof local;
  getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
  const BOOL yes = TRUE;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
  return Accepted_connection{static_cast<Socket>(socket), endpoint_of(remote), endpoint_of(local)};
}

Transfer receive_some(Socket socket, char* bytes, std::size_t size) {
  // Relies on the socket being non-blocking already: with nothing to read, recv fails with
  // WSAEWOULDBLOCK instead of waiting.
  return transfer_result(::recv(native(socket), bytes, size_for_winsock(size), 0));
}

Transfer send_some(Socket socket, const char* bytes, std::size_t size) {
  const int count = ::send(native(socket), bytes, size_for_winsock(size), 0);
  // Zero bytes taken by a send does not mean the peer ended, which is how transfer_result would
  // read it.
  if (count == 0) return {Transfer::Outcome::would_block};
  return transfer_result(count);
}

// Closes only the sending side, so what the peer still sends can be received until close_socket.
void stop_sending(Socket socket) { ::shutdown(native(socket), SD_SEND); }

void close_socket(Socket socket) {
  ::shutdown(native(socket), SD_BOTH);
  closesocket(native(socket));
}

bool wait_until_readable(std::span<Watched_socket> sockets, std::chrono::milliseconds timeout) {
  std::vector<WSAPOLLFD> watched;
  watched.reserve(sockets.size());
  // POLLRDNORM covers a waiting connection as well as bytes, so listeners and connections share
  // one list. Its order matches `sockets`, which the loop below depends on.
  for (const Watched_socket& socket : sockets) watched.push_back({native(socket.socket), POLLRDNORM, 0});
  const int ready = WSAPoll(watched.data(), static_cast<ULONG>(watched.size()), poll_timeout(timeout));
  if (ready == SOCKET_ERROR) return false;
  // Hang-ups and errors set revents without being asked for, so a socket with either is marked too
  // and its next receive shows the cause.
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = watched[i].revents != 0;
  return true;
}

bool wait_until_writable(Socket socket, std::chrono::milliseconds timeout) {
  WSAPOLLFD writable{native(socket), POLLWRNORM, 0};
  // Only a positive count is success; a timeout gives 0 and a failure a negative value.
  return WSAPoll(&writable, 1, poll_timeout(timeout)) > 0;
}

// Windows waits only on sockets, so the wakeup is a UDP socket bound to the loopback interface
// and connected to its own address: a datagram sent to it makes it readable.
Wakeup::Wakeup() {
  if (!winsock_started()) return;
  const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket == INVALID_SOCKET) return;
  sockaddr_in address = loopback(0);
  int length = sizeof address;
  // The order matters: the bind fixes the port, getsockname reads it, and connect then aims the
  // socket at itself. Once connected, it receives datagrams from its own address only. The &&
  // chain stops at the first step that fails.
  valid_ = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
           make_non_blocking(socket);
  if (!valid_) {
    closesocket(socket);
    return;
  }
  // Stored only after every step worked, so an invalid Wakeup owns no socket and the destructor
  // has nothing to close.
  read_end_ = static_cast<Socket>(socket);
}

Wakeup::~Wakeup() {
  if (valid_) closesocket(native(read_end_));
}

void Wakeup::signal() {
  // The content does not matter, but an empty datagram would make recv return 0 and end the loop
  // in clear early.
  const char one = 1;
  ::send(native(read_end_), &one, 1, 0);
}

void Wakeup::clear() {
  char datagram[16];
  // Each signal leaves a datagram of its own, so after three signals three are read. The fourth
  // recv fails because the socket is non-blocking, and that ends the loop.
  while (::recv(native(read_end_), datagram, sizeof datagram, 0) > 0) {
  }
}

}  // namespace kavro::platform
