// Status: the result of an operation that either succeeds or fails with a short error text.
#pragma once

#include <expected>
#include <string>

namespace kavro {

// An operation's outcome: success, or the lower-case error text that the page receives.
using Status = std::expected<void, std::string>;

// The error text of an operation that ran out of memory, wherever it did.
inline constexpr const char* out_of_memory = "out of memory";

// Builds the failing Status for an error text.
inline std::unexpected<std::string> error(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace kavro
