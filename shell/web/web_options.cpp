// Parsing kavro-web's command line and making its per-run token.
#include "shell/web/web_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>
#include <string_view>

namespace kavro {
namespace {

bool is_token_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
}

}  // namespace

const char* const web_usage =
    "usage: kavro-web [--port N] [--token T] [--help]\n"
    "  Serves the game on http://127.0.0.1:N/ until Ctrl+C.\n"
    "  --port N   the port, 0 to 65535; 0 or none picks a free one\n"
    "  --token T  the secret every call must carry, at least 16 letters, digits or - _ . ~;\n"
    "             none makes a random one\n"
    "  --help     prints this text\n";

std::expected<Web_options, std::string> parse_web_options(std::span<const char* const> arguments) {
  Web_options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option != "--port" && option != "--token") return std::unexpected("unknown option " + std::string(option));
    if (++i == arguments.size()) return std::unexpected(std::string(option) + " needs a value");
    const std::string_view value = arguments[i];
    if (option == "--port") {
      const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (problem != std::errc{} || end != value.data() + value.size() || options.port < 0 || options.port > 65535)
        return std::unexpected("--port needs a number from 0 to 65535, not " + std::string(value));
    } else {
      if (value.empty() || !std::ranges::all_of(value, is_token_character))
        return std::unexpected(std::string("--token may only hold letters, digits, '-', '_', '.' and '~'"));
      if (value.size() < min_token_length)
        return std::unexpected("--token needs at least " + std::to_string(min_token_length) + " characters, not " +
                               std::to_string(value.size()));
      options.token = value;
    }
  }
  return options;
}

std::string random_token() {
  std::random_device source;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char digits[9];
    char* end = std::to_chars(digits, digits + 8, source(), 16).ptr;
    token.append(8 - static_cast<std::size_t>(end - digits), '0').append(digits, end);
  }
  return token;
}

}  // namespace kavro
