// Exchange_stream: reading the received request, sending the answer, noting its status.
#include "shell/web/exchange_stream.h"

#include <algorithm>
#include <cstring>

namespace kavro {

Exchange_stream::Exchange_stream(std::string_view request, const Connection_ends& ends, Sender send)
    : request_(request), ends_(ends), send_(std::move(send)) {}

bool Exchange_stream::is_readable() const { return read_ < request_.size(); }

bool Exchange_stream::is_writable() const { return !send_failed_; }

ssize_t Exchange_stream::read(char* bytes, std::size_t size) {
  const std::size_t count = std::min(size, request_.size() - read_);
  std::memcpy(bytes, request_.data() + read_, count);
  read_ += count;
  return static_cast<ssize_t>(count);
}

ssize_t Exchange_stream::write(const char* bytes, std::size_t size) {
  // A status line comes first and whole ("HTTP/1.1 200 OK\r\n"); an interim "100 Continue" may
  // come before the final one.
  constexpr std::string_view version = "HTTP/1.1 ";
  const std::string_view text(bytes, size);
  if (status_ < 200 && text.starts_with(version) && text.size() >= version.size() + 3) {
    const std::string_view digits = text.substr(version.size(), 3);
    if (std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
      status_ = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
  }
  if (send_failed_) return -1;
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = send_(bytes + sent, size - sent);
    if (n <= 0) {
      send_failed_ = true;
      return -1;
    }
    sent += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

void Exchange_stream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = ends_.remote_address;
  port = ends_.remote_port;
}

void Exchange_stream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = ends_.local_address;
  port = ends_.local_port;
}

// The parser only asks this to refuse descriptors too large for select(), which this stream never uses.
socket_t Exchange_stream::socket() const { return INVALID_SOCKET; }

}  // namespace kavro
