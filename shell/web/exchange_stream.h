// Exchange_stream: one received request handed to the HTTP parser, and the way its answer goes out.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>

namespace kavro {

// Who is at either end of a connection.
struct Connection_ends {
  std::string remote_address;  ///< the peer's IP address
  int remote_port = 0;         ///< the peer's port
  std::string local_address;   ///< our IP address
  int local_port = 0;          ///< our port
};

// An Exchange_stream is the httplib::Stream of one request: reads come from the request's bytes,
// already received whole, and end with them (never waiting on a peer); writes go to `send`, which
// gives the bytes taken or -1 once the answer cannot go out.
class Exchange_stream final : public httplib::Stream {
 public:
  using Sender = std::function<ssize_t(const char* bytes, std::size_t size)>;

  Exchange_stream(std::string_view request, const Connection_ends& ends, Sender send);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* bytes, std::size_t size) override;
  ssize_t write(const char* bytes, std::size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override;

  // Whether the parser read the whole request; when it did not, the stream's place in the
  // connection is lost and the connection must close.
  bool read_whole_request() const { return read_ == request_.size(); }
  // The status of the answer written, taken from its status line; 0 before one was written.
  int answered_status() const { return status_; }
  // Whether every byte written went out.
  bool answer_sent() const { return !send_failed_; }

 private:
  std::string_view request_;
  std::size_t read_ = 0;
  const Connection_ends& ends_;
  Sender send_;
  int status_ = 0;
  bool send_failed_ = false;
};

}  // namespace kavro
