// frame_request: the head's lines and headers, the Content-Length rule and the chunk sizes.
#include "shell/web/request_framing.h"

#include <httplib.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace kavro {
namespace {

// The line starting at `from`, '\n' included; nothing when it has not fully arrived.
std::optional<std::string_view> line_at(std::string_view bytes, std::size_t from) {
  const std::size_t end = bytes.find('\n', from);
  if (end == std::string_view::npos) return std::nullopt;
  return bytes.substr(from, end + 1 - from);
}

// Where the body of a chunked request ends, counted from `from`.
struct Chunked_end {
  bool known = false;   ///< the end (or a reason to stop reading) has arrived
  std::size_t end = 0;  ///< offset just past the last byte the parser reads
};

// Walks the chunks as the parser does: a hexadecimal size line, that many bytes, CRLF; size 0
// then the empty line ends the body. A body past `max_body` or a size line the parser refuses
// ends the walk there, since the request can only be refused.
Chunked_end chunked_end(std::string_view bytes, std::size_t from, std::size_t max_body) {
  std::size_t position = from;
  std::size_t body = 0;
  for (;;) {
    const auto size_line = line_at(bytes, position);
    if (!size_line) return {};
    const std::string size_text(*size_line);
    char* digits_end = nullptr;
    const unsigned long size = std::strtoul(size_text.c_str(), &digits_end, 16);
    position += size_line->size();
    if (digits_end == size_text.c_str() || size == ULONG_MAX) return {true, position};
    if (size == 0) {
      const auto trailer = line_at(bytes, position);
      if (!trailer) return {};
      return {true, position + trailer->size()};
    }
    if (size > max_body - body) return {true, bytes.size()};  // over the limit: refused once read this far
    body += size;
    if (bytes.size() - position < size) return {};
    position += size;
    const auto end_of_chunk = line_at(bytes, position);
    if (!end_of_chunk) return {};
    position += end_of_chunk->size();
    if (*end_of_chunk != "\r\n") return {true, position};  // the parser stops the body here
  }
}

}  // namespace

Request_frame frame_request(std::string_view bytes, std::size_t max_head, std::size_t max_body) {
  // The head: the request line, then header lines up to the first line that is just CRLF. Lines
  // that do not end in CRLF are skipped, as the parser skips them.
  const auto request_line = line_at(bytes, 0);
  if (!request_line) return {.complete = bytes.size() > max_head, .size = bytes.size()};
  httplib::Headers headers;
  std::size_t position = request_line->size();
  for (;;) {
    const auto line = line_at(bytes, position);
    if (!line || position + line->size() > max_head) return {.complete = bytes.size() > max_head, .size = bytes.size()};
    position += line->size();
    if (*line == "\r\n") break;
    if (line->ends_with("\r\n"))
      httplib::detail::parse_header(line->data(), line->data() + line->size() - 2,
                                    [&](std::string&& key, std::string&& value) { headers.emplace(key, value); });
  }
  Request_frame frame{.head_complete = true,
                      .head_size = position,
                      .expects_continue = httplib::detail::get_header_value(headers, "Expect", 0, "") ==
                                          std::string_view("100-continue")};

  if (httplib::detail::is_chunked_transfer_encoding(headers)) {
    const Chunked_end body = chunked_end(bytes, position, max_body);
    frame.complete = body.known;
    frame.size = body.end;
    return frame;
  }
  const auto lengths = headers.equal_range("Content-Length");
  frame.size = position;
  if (lengths.first == lengths.second) {  // no body
    frame.complete = true;
    return frame;
  }
  const std::string& length_text = lengths.first->second;
  for (auto length = lengths.first; length != lengths.second; ++length)
    if (length->second != length_text) {  // refused: two lengths
      frame.complete = true;
      return frame;
    }
  const std::uint64_t length = httplib::detail::get_header_value<std::uint64_t>(headers, "Content-Length", 0, 0);
  if (length > max_body) {  // refused before its body
    frame.complete = true;
    return frame;
  }
  frame.complete = bytes.size() - position >= length;
  frame.size = position + static_cast<std::size_t>(length);
  return frame;
}

}  // namespace kavro
