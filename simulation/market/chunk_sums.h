// Sums of a figure per chunk over ranges of chunks, kept as the figures change one at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kavro {

// A Fenwick tree: adding to one chunk and summing a range both take a number of steps that grows
// with the logarithm of the chunks, where walking the chunks in flight would take hundreds.
class Chunk_sums {
 public:
  // One chunk per value, holding it at first.
  explicit Chunk_sums(std::span<const std::int64_t> values) : tree_(values.size() + 1, 0) {
    for (std::size_t i = 1; i < tree_.size(); ++i) {
      tree_[i] += values[i - 1];
      if (const std::size_t parent = i + (i & -i); parent < tree_.size()) tree_[parent] += tree_[i];
    }
  }

  void add(std::int64_t chunk, std::int64_t value) {
    for (auto i = static_cast<std::size_t>(chunk) + 1; i < tree_.size(); i += i & -i) tree_[i] += value;
  }

  // The sum over the chunks [first, stop).
  std::int64_t over(std::int64_t first, std::int64_t stop) const { return below(stop) - below(first); }

 private:
  std::int64_t below(std::int64_t chunk) const {
    std::int64_t sum = 0;
    for (auto i = static_cast<std::size_t>(chunk); i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }

  std::vector<std::int64_t> tree_;
};

}  // namespace kavro
