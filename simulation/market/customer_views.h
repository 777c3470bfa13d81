// The views of stock and of a packed customer through which the purchase rules buy in a chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "simulation/market/population.h"

namespace kavro {

// Stock counters that only one thread uses.
struct Plain_stock {
  std::span<std::int64_t> counters;
  bool available(std::size_t k) const { return k < counters.size() && counters[k] > 0; }
  std::int64_t take(std::size_t k, std::int64_t wanted) {
    const std::int64_t granted = std::clamp<std::int64_t>(counters[k], 0, wanted);
    counters[k] -= granted;
    return granted;
  }
};

// A customer of the packed population: its profile, loyalties and the room for its units.
class Packed_customer {
 public:
  Packed_customer(const Customer_profile& profile, const float* loyalties, std::size_t companies, Packed_unit* room,
                  std::uint32_t& count)
      : profile_(profile), loyalties_(loyalties), companies_(companies), room_(room), count_(count) {}
  const Customer_profile& profile() const { return profile_; }
  float loyalty(std::size_t k) const { return loyalties_ != nullptr && k < companies_ ? loyalties_[k] : 0.0f; }
  std::int64_t owned() const { return count_; }
  void add_units(std::int64_t company, std::int64_t months, std::int64_t count) {
    const Packed_unit unit{to_packed(company), to_packed(months)};
    for (std::int64_t u = 0; u < count; ++u) room_[count_++] = unit;
  }

 private:
  const Customer_profile& profile_;
  const float* loyalties_;
  std::size_t companies_;
  Packed_unit* room_;
  std::uint32_t& count_;
};

}  // namespace kavro
