// The command line of kavro-web: --port N and --token T.
#pragma once

#include <expected>
#include <span>
#include <string>

namespace kavro {

// How kavro-web serves the game.
struct Web_options {
  int port = 0;       ///< TCP port on 127.0.0.1; 0 picks a free one
  std::string token;  ///< required on every call; empty makes a random one
};

// Reads "[--port N] [--token T]" (the program name left out). A token may hold letters, digits,
// '-', '_', '.' and '~' only, so the printed address can carry it unchanged.
std::expected<Web_options, std::string> parse_web_options(std::span<const char* const> arguments);

// 32 hexadecimal digits from the system's random source.
std::string random_token();

}  // namespace kavro
