// The JSON reader's primitives: scalars from a json::Value, and key matching.
#include "simulation/json/reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kavro::json {
namespace {

bool is_number(const Value& value) { return value.kind == Value::Kind::integer || value.kind == Value::Kind::fraction; }

// Converts a number's own text; a result too large for F is refused, one too small for F
// becomes its nearest value (zero or a tiny number), as a decimal reader would round it.
template <class F>
bool read_floating(const Value& value, F& target) {
  if (value.kind == Value::Kind::null) return true;
  if (!is_number(value)) return false;
  const char* first = value.text.data();
  const char* last = first + value.text.size();
  F parsed{};
  const auto [end, ec] = std::from_chars(first, last, parsed);
  if (ec == std::errc::result_out_of_range) {
    const double wide = std::strtod(value.text.c_str(), nullptr);
    if (std::fabs(wide) >= 1.0) return false;
    parsed = static_cast<F>(wide);
  } else if (ec != std::errc{} || end != last) {
    return false;
  }
  target = parsed;
  return true;
}

}  // namespace

bool read_scalar(const Value& value, bool& target) {
  if (value.kind == Value::Kind::null) return true;
  if (value.kind != Value::Kind::boolean) return false;
  target = value.boolean;
  return true;
}

bool read_scalar(const Value& value, std::int64_t& target) {
  if (value.kind == Value::Kind::null) return true;
  if (value.kind != Value::Kind::integer) return false;
  std::int64_t parsed = 0;
  const char* last = value.text.data() + value.text.size();
  const auto [end, ec] = std::from_chars(value.text.data(), last, parsed);
  if (ec != std::errc{} || end != last) return false;
  target = parsed;
  return true;
}

bool read_scalar(const Value& value, float& target) { return read_floating(value, target); }
bool read_scalar(const Value& value, double& target) { return read_floating(value, target); }

bool read_scalar(const Value& value, std::string& target) {
  if (value.kind == Value::Kind::null) return true;
  if (value.kind != Value::Kind::string) return false;
  target = value.text;
  return true;
}

bool same_key_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace kavro::json
