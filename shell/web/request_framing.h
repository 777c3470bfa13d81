// Finding where one HTTP request ends in the bytes received so far, before it is parsed.
#pragma once

#include <cstddef>
#include <string_view>

namespace kavro {

// Where the first request in a run of received bytes ends.
struct Request_frame {
  bool complete = false;          ///< the bytes hold the whole request (or enough to refuse it)
  std::size_t size = 0;           ///< bytes of that request when complete
  bool head_complete = false;     ///< the request line and headers have all arrived
  std::size_t head_size = 0;      ///< bytes of the request line and headers when head_complete
  bool expects_continue = false;  ///< the head asks for "100 Continue" before its body is sent
};

// Frames the first request of `bytes` by the rules the parser reads it with: the head ends at the
// first empty line, a chunked body at its last chunk, any other body after its Content-Length.
// A request that can only be refused (a Content-Length over `max_body`, two that differ, a chunked
// body over `max_body`, a malformed chunk size, a head over `max_head`) is complete as soon as
// that shows, so it is answered without waiting for the rest.
Request_frame frame_request(std::string_view bytes, std::size_t max_head, std::size_t max_body);

}  // namespace kavro
