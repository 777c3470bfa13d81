// The command line of kavro-web: --port N, --token T and --help.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace kavro {

// How kavro-web serves the game.
struct Web_options {
  int port = 0;        ///< TCP port on 127.0.0.1; 0 picks a free one
  std::string token;   ///< required on every call; empty makes a random one
  bool help = false;   ///< print the usage and stop
};

// The shortest token accepted: anything shorter could be guessed by any program on the machine.
inline constexpr std::size_t min_token_length = 16;

// What kavro-web prints for --help and after a bad command line.
extern const char* const web_usage;

// Reads "[--port N] [--token T] [--help]" (the program name left out). A token holds at least
// min_token_length characters, all letters, digits, '-', '_', '.' or '~', so the printed address
// can carry it unchanged.
std::expected<Web_options, std::string> parse_web_options(std::span<const char* const> arguments);

// 32 hexadecimal digits from the system's random source.
std::string random_token();

}  // namespace kavro
