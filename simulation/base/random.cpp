// The process-wide random source: stream seeding, bounded integers and the ziggurat normal sampler.
#include "simulation/base/random.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>

namespace kavro::random {
namespace {

// SplitMix64: spreads a counter or seed over 64 well-mixed bits (used to seed xoshiro).
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t fresh_process_seed() {
  std::random_device device;
  const std::uint64_t entropy = (std::uint64_t{device()} << 32) ^ device();
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return entropy ^ now;
}

// The process seed, the number of streams made from it, and how often it was set (a thread
// whose stream comes from an older seed makes a new one).
std::atomic<std::uint64_t> process_seed{fresh_process_seed()};
std::atomic<std::uint64_t> streams_made{0};
std::atomic<std::uint64_t> seed_epoch{0};

// The full product of two 64-bit numbers (a compiler extension).
__extension__ using Wide = unsigned __int128;

constexpr double tail_start = 3.6541528853610088;  // edge[1]
constexpr double layer_area = 0.00492867323399;    // area of each layer, the base with its tail

detail::Ziggurat make_ziggurat() {
  detail::Ziggurat z{};
  double f = std::exp(-0.5 * tail_start * tail_start);
  z.edge[0] = layer_area / f;
  z.edge[1] = tail_start;
  for (std::size_t i = 2; i < 256; ++i) {
    z.edge[i] = std::sqrt(-2.0 * std::log(layer_area / z.edge[i - 1] + f));
    f = std::exp(-0.5 * z.edge[i] * z.edge[i]);
  }
  z.edge[256] = 0.0;
  for (std::size_t i = 0; i < 256; ++i) z.inner_ratio[i] = z.edge[i + 1] / z.edge[i];
  return z;
}

}  // namespace

const detail::Ziggurat detail::ziggurat = make_ziggurat();

Stream::Stream(std::uint64_t seed) {
  for (auto& word : state_) word = splitmix64(seed);
}

std::uint64_t Stream::uniform_below(std::uint64_t bound) {
  if (bound == 0) return 0;
  // Lemire's multiply-and-reject: unbiased, and rejects almost never.
  Wide product = static_cast<Wide>(next()) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      product = static_cast<Wide>(next()) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

// The rare case (under 1%): the point lies in a layer's wedge or in the base layer's tail.
double Stream::normal_slow_path(std::uint64_t bits) {
  for (;;) {
    const auto layer = static_cast<std::size_t>(bits & 0xff);
    const double u = static_cast<double>(bits >> 11) * 0x1.0p-52 - 1.0;
    if (std::fabs(u) < detail::ziggurat.inner_ratio[layer]) return u * detail::ziggurat.edge[layer];
    if (layer == 0) {
      // Marsaglia's tail method beyond tail_start.
      double x = 0;
      double y = 0;
      do {
        x = std::log(1.0 - uniform01()) / tail_start;
        y = std::log(1.0 - uniform01());
      } while (-2.0 * y < x * x);
      return u < 0 ? x - tail_start : tail_start - x;
    }
    const double x = u * detail::ziggurat.edge[layer];
    const double outer = std::exp(-0.5 * (detail::ziggurat.edge[layer] * detail::ziggurat.edge[layer] - x * x));
    const double inner = std::exp(-0.5 * (detail::ziggurat.edge[layer + 1] * detail::ziggurat.edge[layer + 1] - x * x));
    if (inner + uniform01() * (outer - inner) < 1.0) return x;
    bits = next();
  }
}

Stream new_stream() {
  std::uint64_t index = streams_made.fetch_add(1, std::memory_order_relaxed);
  return Stream(splitmix64(index) ^ process_seed.load(std::memory_order_relaxed));
}

// The stream a Scoped_stream put in place of the calling thread's own, if any.
namespace {
thread_local Stream* scoped_stream = nullptr;
}  // namespace

Stream& thread_stream() {
  if (scoped_stream != nullptr) return *scoped_stream;
  struct Local {
    Stream stream{0};
    std::uint64_t epoch = ~std::uint64_t{0};
  };
  thread_local Local local;
  const std::uint64_t epoch = seed_epoch.load(std::memory_order_acquire);
  if (local.epoch != epoch) {
    local.stream = new_stream();
    local.epoch = epoch;
  }
  return local.stream;
}

std::uint64_t uniform_below(std::uint64_t bound) { return thread_stream().uniform_below(bound); }

double standard_normal() { return thread_stream().standard_normal(); }

std::uint64_t stream_seed(std::uint64_t game_seed, Purpose purpose, std::int64_t month, std::uint64_t index) {
  // Each part is mixed in turn, so neighbouring months, chunks or companies give unrelated seeds.
  std::uint64_t state = game_seed;
  std::uint64_t mixed = splitmix64(state);
  for (const std::uint64_t part : {static_cast<std::uint64_t>(purpose), static_cast<std::uint64_t>(month), index}) {
    state = mixed ^ part;
    mixed = splitmix64(state);
  }
  return mixed;
}

std::uint64_t fresh_seed() { return thread_stream().next() >> 11; }

Scoped_stream::Scoped_stream(std::uint64_t seed) : stream_(seed), previous_(scoped_stream) { scoped_stream = &stream_; }

Scoped_stream::~Scoped_stream() { scoped_stream = previous_; }

void set_seed(std::uint64_t seed) {
  process_seed.store(seed, std::memory_order_relaxed);
  streams_made.store(0, std::memory_order_relaxed);
  seed_epoch.fetch_add(1, std::memory_order_release);
}

}  // namespace kavro::random
