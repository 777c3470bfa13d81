// Parsing JSON text into json::Value with nlohmann's SAX parser, keeping the numbers' text.
#include "simulation/json/value.h"

#include <nlohmann/json.hpp>

namespace kavro::json {
namespace {

// Deeper documents are refused rather than risking the stack in later recursive reads.
constexpr std::size_t max_depth = 256;

// Builds a Value tree from nlohmann's SAX events.
class Tree_builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Value root;
  std::string error;

  bool null() override { return add(Value{}); }
  bool boolean(bool value) override {
    Value v;
    v.kind = Value::Kind::boolean;
    v.boolean = value;
    return add(std::move(v));
  }
  bool number_integer(number_integer_t value) override { return add(integer(std::to_string(value))); }
  bool number_unsigned(number_unsigned_t value) override { return add(integer(std::to_string(value))); }
  bool number_float(number_float_t, const string_t& text) override {
    Value v;
    v.kind = Value::Kind::fraction;
    v.text = text;
    return add(std::move(v));
  }
  bool string(string_t& value) override {
    Value v;
    v.kind = Value::Kind::string;
    v.text = std::move(value);
    return add(std::move(v));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(Value::Kind::object); }
  bool key(string_t& name) override {
    pending_key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value::Kind::array); }
  bool end_array() override { return close(); }
  // The parser's own message speaks of its internals (exception numbers, token names); the
  // reader says where the text stops being JSON, as the offset of the byte it failed at (the
  // parser counts the bytes it read, that one included).
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    error = "not valid JSON at byte " + std::to_string(position > 0 ? position - 1 : 0);
    return false;
  }

 private:
  std::vector<Value> open_;             // containers being filled, innermost last
  std::vector<std::string> open_keys_;  // the key each open container will be stored under
  std::string pending_key_;

  static Value integer(std::string text) {
    Value v;
    v.kind = Value::Kind::integer;
    v.text = std::move(text);
    return v;
  }
  bool add(Value v) {
    if (open_.empty()) {
      root = std::move(v);
    } else if (open_.back().kind == Value::Kind::array) {
      open_.back().elements.push_back(std::move(v));
    } else {
      open_.back().members.push_back(Value::Member{std::move(pending_key_), std::move(v)});
    }
    return true;
  }
  bool open(Value::Kind kind) {
    if (open_.size() >= max_depth) {
      error = "JSON nesting is deeper than " + std::to_string(max_depth) + " levels";
      return false;
    }
    Value v;
    v.kind = kind;
    open_.push_back(std::move(v));
    open_keys_.push_back(std::move(pending_key_));
    return true;
  }
  bool close() {
    Value done = std::move(open_.back());
    open_.pop_back();
    pending_key_ = std::move(open_keys_.back());
    open_keys_.pop_back();
    return add(std::move(done));
  }
};

}  // namespace

std::expected<Value, std::string> parse(std::string_view text) {
  Tree_builder builder;
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) return std::unexpected(builder.error.empty() ? std::string("not valid JSON") : builder.error);
  return std::move(builder.root);
}

}  // namespace kavro::json
