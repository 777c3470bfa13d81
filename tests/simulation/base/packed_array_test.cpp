// Tests of the parallel copy and zeroing behind Packed_array on any number of workers.
#include "simulation/base/packed_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kavro {
namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

// Sizes around the points where the work changes hands: below and above the size from which it
// is split, whole slices of 2 MiB and a byte more, and fewer slices than most worker counts.
constexpr std::size_t sizes[] = {0, 1, 8 * mib - 1, 8 * mib, 8 * mib + 1, 9 * mib, 12 * mib + 7, 40 * mib};
constexpr unsigned worker_counts[] = {1, 2, 3, 7, 9, 16, 33, 64};

TEST(PackedArrayTest, CopyAndZeroTouchExactlyTheirBytesOnAnyNumberOfWorkers) {
  std::vector<std::uint8_t> from(40 * mib + 64);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::vector<std::uint8_t> to(from.size());
  for (const std::size_t bytes : sizes) {
    for (const unsigned workers : worker_counts) {
      std::fill(to.begin(), to.end(), std::uint8_t{0xAB});
      copy_in_parallel(to.data(), from.data(), bytes, workers);
      ASSERT_TRUE(std::equal(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(bytes), from.begin()))
          << bytes << " bytes on " << workers << " workers";
      ASSERT_EQ(to[bytes], 0xAB) << "the byte after " << bytes << " on " << workers << " workers";

      zero_in_parallel(to.data(), bytes, workers);
      ASSERT_EQ(std::count(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(bytes), 0),
                static_cast<std::ptrdiff_t>(bytes))
          << bytes << " bytes on " << workers << " workers";
      ASSERT_EQ(to[bytes], 0xAB) << "the byte after " << bytes << " on " << workers << " workers";
    }
  }
}

}  // namespace
}  // namespace kavro
