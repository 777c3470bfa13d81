// all_finite: whether every number that travels in a record is a finite number.
#pragma once

#include <cmath>
#include <optional>
#include <tuple>
#include <type_traits>

#include "simulation/base/field.h"
#include "simulation/records/list.h"

namespace kavro {

namespace finite_detail {
template <class T>
struct Is_list : std::false_type {};
template <class T>
struct Is_list<List<T>> : std::true_type {};
template <class T>
struct Is_optional : std::false_type {};
template <class T>
struct Is_optional<std::optional<T>> : std::true_type {};
}  // namespace finite_detail

// True when no float or double in `value` (a number, a record with its nested records and lists)
// is an infinity or NaN. JSON has no form for those, so the page would see them as missing.
template <class T>
bool all_finite(const T& value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value);
  } else if constexpr (Record_with_fields<T>) {
    return std::apply([&](const auto&... field) { return (all_finite(value.*(field.member)) && ...); }, T::fields());
  } else if constexpr (finite_detail::Is_list<T>::value) {
    for (const auto& element : value.items()) {
      if (!all_finite(element)) return false;
    }
    return true;
  } else if constexpr (finite_detail::Is_optional<T>::value) {
    return !value || all_finite(*value);
  } else {
    return true;
  }
}

}  // namespace kavro
