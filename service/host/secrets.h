// Secrets of a hosted game: seat tokens, join codes, their hashes and their comparison.
#pragma once

#include <string>
#include <string_view>

namespace kavro {

// Characters of a join code: capital letters and digits without the look-alikes 0, O, 1 and I,
// so a code read aloud or copied by hand comes out right.
inline constexpr std::string_view join_code_alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t join_code_length = 6;

// A new seat token: 256 random bits as 64 hexadecimal digits, from the system's random source.
std::string new_seat_token();
// A new join code of join_code_length characters of join_code_alphabet.
std::string new_join_code();
// The SHA-256 of `text` as 64 lowercase hexadecimal digits: what a save keeps of a seat token.
std::string sha256_hex(std::string_view text);
// Compares in time independent of where the texts differ, so a secret cannot be guessed bytewise.
bool same_secret(std::string_view given, std::string_view expected);

}  // namespace kavro
