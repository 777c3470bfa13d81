// The JSON reader's primitives: scalars from a json::Value, and key matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/json/value.h"

namespace kavro::json {

// Each reads one scalar. null leaves the target as it was and counts as success; a value of
// another kind (text for a number, a fraction for a whole number, a number outside the
// target's range) leaves it as it was and returns false.
bool read_scalar(const Value& value, bool& target);
bool read_scalar(const Value& value, std::int64_t& target);
bool read_scalar(const Value& value, float& target);
bool read_scalar(const Value& value, double& target);
bool read_scalar(const Value& value, std::string& target);

// True when two keys differ at most in the letter case of ASCII letters.
bool same_key_ignoring_case(std::string_view a, std::string_view b);

}  // namespace kavro::json
