// UTF-8 text as players type it: counting its characters, finding control characters, and the
// escaped form the console trace prints.
#include "simulation/base/utf8_text.h"

#include <cstdint>
#include <cstdio>

namespace kavro {
namespace {

// One character of UTF-8: its code point and length in bytes.
struct Character {
  char32_t code = 0;
  std::size_t bytes = 0;
};

// The character that starts at `at`, or none when the bytes there are not valid UTF-8.
std::optional<Character> character_at(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return Character{first, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2, code = first & 0x1F, smallest = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, code = first & 0x0F, smallest = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, code = first & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Character{code, length};
}

bool is_control(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void append_escaped_byte(std::string& out, unsigned char byte) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  out += escaped;
}

}  // namespace

std::optional<std::size_t> utf8_characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const auto character = character_at(text, at);
    if (!character) return std::nullopt;
    at += character->bytes;
  }
  return count;
}

bool has_control_character(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto character = character_at(text, at);
    if (character && is_control(character->code)) return true;
    at += character ? character->bytes : 1;
  }
  return false;
}

std::string trace_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto character = character_at(text, at);
    if (!character) {
      append_escaped_byte(out, static_cast<unsigned char>(text[at]));
      at += 1;
      continue;
    }
    if (character->code == '\\') {
      out += "\\\\";
    } else if (is_control(character->code)) {
      // A C1 control takes two bytes; each is shown, so the escape says what was there.
      for (std::size_t i = 0; i < character->bytes; ++i)
        append_escaped_byte(out, static_cast<unsigned char>(text[at + i]));
    } else {
      out.append(text.substr(at, character->bytes));
    }
    at += character->bytes;
  }
  return out;
}

}  // namespace kavro
