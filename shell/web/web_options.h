// The command line of kavro-web: --port N, --token T, --token-file F and --help, and where the token
// comes from.
#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace kavro {

// How kavro-web serves the game.
struct Web_options {
  int port = 0;            ///< TCP port on 127.0.0.1; 0 picks a free one
  std::string token;       ///< required on every call; empty: from token_file, KAVRO_TOKEN or random
  std::string token_file;  ///< a file whose first line is the token; empty for none
  bool help = false;       ///< print the usage and stop
};

// The shortest token accepted: anything shorter could be guessed by any program on the machine.
inline constexpr std::size_t min_token_length = 16;

// What kavro-web prints for --help and after a bad command line.
extern const char* const web_usage;

// Reads "[--port N] [--token T | --token-file F] [--help]" (the program name left out). A token
// holds at least min_token_length characters, all letters, digits, '-', '_', '.' or '~', so the
// printed address can carry it unchanged.
[[nodiscard]] std::expected<Web_options, std::string> parse_web_options(std::span<const char* const> arguments);

// The token to serve with: --token; else the first line of --token-file (at most 4 KiB, its line
// ending and trailing spaces left out); else `environment_token` (KAVRO_TOKEN) when it is set and
// not empty; else a random one. A token from a file or the environment is checked as --token is,
// and its source named in the error. Unlike --token, neither shows in the list of processes.
[[nodiscard]] std::expected<std::string, std::string> chosen_token(const Web_options& options,
                                                                   const char* environment_token);

// 32 hexadecimal digits from the system's random source.
std::string random_token();

}  // namespace kavro
