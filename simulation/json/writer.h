// The JSON writer's primitives: numbers, strings and the rule for non-finite values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavro::json {

// Appends a whole number.
void append_integer(std::string& out, std::int64_t value);

// Appends the shortest text that reads back as the same float (or double): plain notation
// from 1e-6 up to 1e21, exponent notation outside ("1e+21", "1e-7"), whole numbers without a
// decimal point.
//
// JSON has no NaN or infinity. Report figures can hold them (a 0/0 average, a market share
// in a month without sales), so every non-finite number is written as `null`: the document
// stays valid, the page shows the figure as missing, and reading it back keeps the field's
// previous value. This is the only place that rule lives.
void append_number(std::string& out, float value);
void append_number(std::string& out, double value);
// The same number as a text of its own (error texts, CSV).
std::string number_text(double value);

// Appends a quoted, escaped string. Bytes that are not well-formed UTF-8 are written as U+FFFD,
// so the document stays valid JSON whatever the text holds.
void append_string(std::string& out, std::string_view value);

}  // namespace kavro::json
