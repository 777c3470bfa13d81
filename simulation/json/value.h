// json::Value: a parsed JSON document that keeps every number's own text.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::json {

// A parsed JSON value. Numbers keep the text they were written with, so a single-precision
// field can be read from that text directly instead of through a double (which can round twice).
struct Value {
  enum class Kind { null, boolean, integer, fraction, string, array, object };
  struct Member;  // an object's key and value; a struct of its own, since std::pair may not hold
                  // a type that is still incomplete

  Kind kind = Kind::null;
  bool boolean = false;         ///< for Kind::boolean
  std::string text;             ///< a number's text, or a string's content
  std::vector<Value> elements;  ///< for Kind::array
  std::vector<Member> members;  ///< for Kind::object, in document order
};

struct Value::Member {
  std::string key;
  Value value;
};

// Parses a whole JSON text; the error text says why it is not well-formed.
[[nodiscard]] std::expected<Value, std::string> parse(std::string_view text);

}  // namespace kavro::json
