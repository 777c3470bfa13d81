// UTF-8 text as players type it: counting its characters, finding control characters, and the
// escaped form the console trace prints.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavro {

// The number of characters (code points) of `text`, or none when it is not valid UTF-8 (a byte
// that starts no character, a character cut short, an overlong form, a surrogate, past U+10FFFF).
std::optional<std::size_t> utf8_characters(std::string_view text);

// Whether `text` holds a control character: U+0000 to U+001F, U+007F or U+0080 to U+009F. Such
// characters move the cursor, clear or retitle a terminal, or start a new line.
bool has_control_character(std::string_view text);

// `text` as the trace prints it: every control character, backslash and byte that is not part of
// valid UTF-8 as \xNN (the backslash as \\), the rest as it is. Nothing a player typed can then
// move the terminal's cursor or forge a line of the trace.
std::string trace_text(std::string_view text);

}  // namespace kavro
