// Parsing kavro-web's command line and making its per-run token.
#include "shell/web/web_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

namespace kavro {
namespace {

// Turns the command line into options and settles which secret the server runs with. Parsing
// checks a token given directly, but only records the name of a token file; that file is read
// later, when the token is chosen. Tokens from the command line, a file or the environment pass
// through the same check of characters and length, while a generated one skips it because its form
// already fits. Failures come back as error text for the caller to print, and nothing here keeps
// state between calls.
bool is_token_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == '.' || c == '~';
}

// The largest token file read: a token is a line, and a file of megabytes is a mistake.
constexpr std::uintmax_t most_token_file_bytes = 4096;

// Fails unless `token` is one kavro-web serves with; `source` names where it came from.
[[nodiscard]] std::expected<std::string, std::string> checked_token(std::string_view token, const std::string& source) {
  // The empty test is needed because all_of holds for an empty range.
  if (token.empty() || !std::ranges::all_of(token, is_token_character))
    return std::unexpected(source + " may only hold letters, digits, '-', '_', '.' and '~'");
  if (token.size() < min_token_length)
    return std::unexpected(source + " needs at least " + std::to_string(min_token_length) + " characters, not " +
                           std::to_string(token.size()));
  return std::string(token);
}

// The first line of the token file, without its ending and trailing spaces.
[[nodiscard]] std::expected<std::string, std::string> token_from_file(const std::string& file) {
  const std::string source = "the token in " + file;
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(file, failed);
  // A failed file_size returns the largest uintmax_t, so the error has to be handled before the
  // size is compared with the limit.
  if (failed || !std::filesystem::is_regular_file(file, failed))
    return std::unexpected("cannot read the token file " + file);
  if (size > most_token_file_bytes) return std::unexpected("the token file " + file + " is larger than 4 KiB");
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // An empty file fails here, since getline extracts nothing; a blank first line gets through and
  // is refused by checked_token as an empty token.
  if (!in || !std::getline(in, line)) return std::unexpected("cannot read the token file " + file);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return checked_token(line, source);
}

}  // namespace

const char* const web_usage =
    "usage: kavro-web [--port N] [--token T | --token-file F] [--help]\n"
    "  Serves the game on http://127.0.0.1:N/ until Ctrl+C.\n"
    "  --port N        the port, 0 to 65535; 0 or none picks a free one\n"
    "  --token T       the secret every call must carry, at least 16 letters, digits or - _ . ~;\n"
    "                  every user of the machine can read it in the list of processes\n"
    "  --token-file F  the secret is the first line of the file F\n"
    "  --help          prints this text\n"
    "  Without --token or --token-file the secret is $KAVRO_TOKEN, or a random one.\n";

std::expected<Web_options, std::string> parse_web_options(std::span<const char* const> arguments) {
  Web_options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help" || option == "-h") {
      // Parsing goes on after --help, so a bad option later in the line is still an error.
      options.help = true;
      continue;
    }
    if (option != "--port" && option != "--token" && option != "--token-file")
      return std::unexpected("unknown option " + std::string(option));
    // The next argument is taken as the value whatever it looks like: "--port --help" fails as a
    // bad port and prints no usage.
    if (++i == arguments.size()) return std::unexpected(std::string(option) + " needs a value");
    const std::string_view value = arguments[i];
    if (option == "--port") {
      // from_chars stops at the first character that doesn't fit, so "80x" parses as 80 and only
      // the end check refuses it; "-1" and "70000" parse fully and fall to the range check.
      const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), options.port);
      if (problem != std::errc{} || end != value.data() + value.size() || options.port < 0 || options.port > 65535)
        return std::unexpected("--port needs a number from 0 to 65535, not " + std::string(value));
    } else if (option == "--token-file") {
      options.token_file = value;
    } else {
      auto token = checked_token(value, "--token");
      if (!token) return std::unexpected(token.error());
      options.token = std::move(*token);
    }
  }
  // Checked after the loop, so the order of the two options doesn't matter.
  if (!options.token.empty() && !options.token_file.empty())
    return std::unexpected(std::string("--token and --token-file cannot both be given"));
  return options;
}

std::expected<std::string, std::string> chosen_token(const Web_options& options, const char* environment_token) {
  if (!options.token.empty()) return options.token;
  if (!options.token_file.empty()) return token_from_file(options.token_file);
  if (environment_token != nullptr && *environment_token != '\0')
    return checked_token(environment_token, "KAVRO_TOKEN");
  return random_token();
}

std::string random_token() {
  std::random_device source;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char digits[9];
    char* end = std::to_chars(digits, digits + 8, source(), 16).ptr;
    // to_chars writes no leading zeros, so short values are padded: 0x1a2b gives four digits, four
    // zeros go in front, and the round adds "00001a2b". Four rounds of eight make the 32 digits.
    token.append(8 - static_cast<std::size_t>(end - digits), '0').append(digits, end);
  }
  return token;
}

}  // namespace kavro
