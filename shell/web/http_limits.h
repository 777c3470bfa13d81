// The bounds kavro-web keeps on every connection and request, whatever its peers send.
#pragma once

#include <chrono>
#include <cstddef>

namespace kavro::http_limits {

// Largest request body, after removing any chunked framing.
inline constexpr std::size_t max_body_bytes = std::size_t{1} << 20;
// Largest request line plus headers; the page's requests use well under 2 KiB.
inline constexpr std::size_t max_head_bytes = 16 * 1024;
// Largest request as it travels: head, body and the framing of a chunked body (size lines).
inline constexpr std::size_t max_request_bytes = max_head_bytes + 2 * max_body_bytes;
// Bytes of unanswered requests held for all connections together; beyond it the connection
// that has waited longest is closed, so many large half-sent requests cannot fill the memory.
inline constexpr std::size_t max_buffered_bytes = std::size_t{32} << 20;

// Time a request may take to arrive whole, from its first byte (or from the connection's opening):
// a whole request, not each byte, so trickling peers are cut off after it.
inline constexpr std::chrono::milliseconds request_deadline{3000};
// Time an answer may take to leave, from its first byte.
inline constexpr std::chrono::milliseconds answer_deadline{5000};
// Time a connection closing after its last answer is given to take the answer before it is dropped.
inline constexpr std::chrono::milliseconds linger_time{1000};
// Time an open connection may wait for its next request.
inline constexpr std::chrono::milliseconds idle_timeout{5000};

// Connections open at once; when a new one arrives at a limit, the connection that has waited
// longest for a request is closed to make room.
inline constexpr std::size_t max_connections = 256;
// Connections open at once from one address, so a single peer cannot take every place.
inline constexpr std::size_t max_connections_per_peer = 224;
// Connections the system may queue before they are accepted.
inline constexpr int listen_backlog = 1024;
// Threads answering complete requests; a connection holds one only while its answer is made and sent.
inline constexpr std::size_t answering_threads = 4;
// Threads of their own for requests that wait for something to happen (a hosted game's clients
// waiting for its events), so held requests never take the answering threads. One more held
// request is refused at once with 503: every spectator and player a game takes, with room to spare.
inline constexpr std::size_t held_requests = 96;

}  // namespace kavro::http_limits
