// The process-wide random source: independent fast streams per thread and per parallel worker.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace kavro::random {

namespace detail {
// The ziggurat of the standard normal density in 256 layers of equal area: layer i spans
// |x| < edge[i]; below edge[i + 1] every point is under the curve.
struct Ziggurat {
  std::array<double, 257> edge;
  std::array<double, 256> inner_ratio;  ///< edge[i + 1] / edge[i]
};
extern const Ziggurat ziggurat;
}  // namespace detail

// One stream of random numbers (xoshiro256++ with a ziggurat normal sampler). A stream is not
// shared between threads; every thread and every parallel worker uses its own.
class Stream {
 public:
  explicit Stream(std::uint64_t seed);

  // 64 random bits.
  std::uint64_t next() {
    const std::uint64_t result = rotl(state_[0] + state_[3], 23) + state_[0];
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }
  // A uniform whole number in [0, bound); 0 when bound is 0.
  std::uint64_t uniform_below(std::uint64_t bound);
  // A uniform number in [0, 1) with 53 random bits.
  double uniform01() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  // A standard normal value (mean 0, standard deviation 1). The low 8 bits pick a layer, the
  // top 53 bits a point across it in [-1, 1); over 99% of draws end at the first test.
  double standard_normal() {
    const std::uint64_t bits = next();
    const auto layer = static_cast<std::size_t>(bits & 0xff);
    const double u = static_cast<double>(bits >> 11) * 0x1.0p-52 - 1.0;
    if (std::fabs(u) < detail::ziggurat.inner_ratio[layer]) return u * detail::ziggurat.edge[layer];
    return normal_slow_path(bits);
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  double normal_slow_path(std::uint64_t bits);

  std::array<std::uint64_t, 4> state_;
};

// A new stream independent of every other one made in this process. Under a fixed seed the
// streams come in a fixed order, so a parallel job that makes one per worker before it starts
// draws the same numbers on every run.
Stream new_stream();

// The calling thread's own stream, or the stream a Scoped_stream put in its place.
Stream& thread_stream();

// What a stream of a game is drawn for. With the game's seed, the month and an index (a chunk
// of customers, a company) it names one stream, the same on every machine and worker count.
enum class Purpose : std::uint64_t {
  population = 1,
  market = 2,
  company_month = 3,
  new_companies = 4,
  starting_units = 5,
  market_research = 6
};

// The seed of the game's stream for `purpose` in `month` with `index`.
std::uint64_t stream_seed(std::uint64_t game_seed, Purpose purpose, std::int64_t month, std::uint64_t index);

// A new game's seed from the calling thread's stream: below 2^53, so it travels through JSON
// (a double in the page) unchanged.
std::uint64_t fresh_seed();

// While it lives, the calling thread's stream is the given one: the draws of a company's month
// or of a new game's employees then follow the game's seed instead of the thread.
class Scoped_stream {
 public:
  explicit Scoped_stream(std::uint64_t seed);
  Scoped_stream(const Scoped_stream&) = delete;
  Scoped_stream& operator=(const Scoped_stream&) = delete;
  ~Scoped_stream();

 private:
  Stream stream_;
  Stream* previous_;
};

// A uniform whole number in [0, bound) from the calling thread's stream; 0 when bound is 0.
std::uint64_t uniform_below(std::uint64_t bound);
// A standard normal value from the calling thread's stream.
double standard_normal();
// Fixes the process seed and restarts the sequence of streams (tests). Each run otherwise
// starts from a seed of its own.
void set_seed(std::uint64_t seed);

}  // namespace kavro::random
