// Population: packing customer records, reading them back, and what copies share.
#include "simulation/market/population.h"

#include <algorithm>
#include <array>
#include <vector>

#include "simulation/base/workers.h"

namespace kavro {
namespace {

// Takes two passes: the first lays out the profiles and each customer's room and finds the longest
// loyalty list, the second copies the loyalties, whose row width is known only then.
std::shared_ptr<const Customer_profiles> pack_profiles(std::span<const Customer> customers) {
  auto packed = std::make_shared<Customer_profiles>();
  const std::size_t n = customers.size();
  packed->profiles = Packed_array<Customer_profile>(n);
  // One offset more than customers, so the last room has an end too and that end is the length of
  // the unit array.
  packed->unit_offsets = Packed_array<std::int64_t>(n + 1);
  std::size_t companies = 0;
  bool any_loyalty = false;
  std::int64_t units = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Customer& c = customers[i];
    packed->profiles[i] = profile_of(c);
    packed->unit_offsets[i] = units;
    // A record may own more than its base need, so the room takes the larger of the two and is
    // never negative: a need of 3 with 5 units owned moves the next customer's room on by 5.
    units += std::max<std::int64_t>({c.Base_need, static_cast<std::int64_t>(c.Owned_products.size()), 0});
    companies = std::max(companies, c.Loyalties.size());
    any_loyalty = any_loyalty || std::ranges::any_of(c.Loyalties, [](float w) { return w != 0; });
  }
  packed->unit_offsets[n] = units;
  packed->company_count = static_cast<std::int64_t>(companies);
  if (any_loyalty) {
    packed->loyalties = Packed_array<float>(n * companies);
    // Customers with fewer loyalties than the longest list keep 0 in the rest of their row.
    std::fill_n(packed->loyalties.data(), n * companies, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
      std::ranges::copy(customers[i].Loyalties, packed->loyalties.data() + i * companies);
    }
  }
  return packed;
}

// The customers' average weights. Worked out once, while the profiles are new: they never change,
// and a pass over them all would cost a Market window's query as much as a month's market. Summed
// chunk by chunk on the workers, then over the chunks in order, so the figures are the same on
// any number of workers.
Market_weights average_preferences(const Packed_array<Customer_profile>& profiles) {
  const auto customers = static_cast<std::int64_t>(profiles.size());
  // Each chunk has its own sums, so workers never add to the same figure.
  std::vector<std::array<double, 6>> chunk_sums(static_cast<std::size_t>(chunk_count(customers)));
  run_workers(std::ssize(chunk_sums), worker_count(), [&](Interval chunks, unsigned) {
    for (std::int64_t chunk = chunks.Start; chunk < chunks.Stop_before; ++chunk) {
      std::array<double, 6>& sums = chunk_sums[static_cast<std::size_t>(chunk)];
      const Interval of_chunk = chunk_customers(chunk, customers);
      for (std::int64_t i = of_chunk.Start; i < of_chunk.Stop_before; ++i) {
        const Customer_profile& c = profiles[static_cast<std::size_t>(i)];
        sums[0] += c.Price_preference;
        sums[1] += c.Quality_preference;
        sums[2] += c.Ecology_preference;
        sums[3] += c.Durabilty_preference;
        sums[4] += c.Coolness_preference;
        sums[5] += c.Bang_for_buck_preference;
      }
    }
  });
  std::array<double, 6> total{};
  for (const std::array<double, 6>& sums : chunk_sums) {
    for (std::size_t k = 0; k < total.size(); ++k) total[k] += sums[k];
  }
  // An empty population divides by 1 and gets means of 0 instead of 0 / 0.
  const double n = std::max<double>(static_cast<double>(customers), 1);
  const auto mean = [&](std::size_t k) { return static_cast<float>(total[k] / n); };
  // Filled by position: the order of the six sums above must stay that of the fields of
  // Market_weights.
  return {mean(0), mean(1), mean(2), mean(3), mean(4), mean(5)};
}

}  // namespace

// Filled by position in the order Customer_profile declares its fields; two swapped weights would
// still compile.
Customer_profile profile_of(const Customer& c) {
  return {c.Base_need,           c.Quality_preference,       c.Ecology_preference,   c.Coolness_preference,
          c.Price_preference,    c.Bang_for_buck_preference, c.Durabilty_preference, c.Purchashing_threshold,
          c.Brand_loyalty_factor};
}

// Needs profiles that are not null. The counts start at 0, so nobody owns a unit, and the last
// offset gives the size of the unit array. profiles_ must stay declared before the two arrays,
// whose sizes are read from it.
Population::Population(std::shared_ptr<const Customer_profiles> profiles)
    : profiles_(std::move(profiles)),
      owned_count_(Packed_array<std::uint32_t>::mapped_zeroed(profiles_->profiles.size())),
      units_(Packed_array<Packed_unit>::mapped_zeroed(
          static_cast<std::size_t>(profiles_->unit_offsets[profiles_->profiles.size()]))) {
  preference_means_ = average_preferences(profiles_->profiles);
}

// The delegated constructor packs the profiles and zeroes the counts; the body then only has to
// fill each customer's room.
Population::Population(std::span<const Customer> customers) : Population(pack_profiles(customers)) {
  for (std::size_t i = 0; i < customers.size(); ++i) {
    Packed_unit* room = units_.data() + profiles_->unit_offsets[i];
    for (const Owned_product& unit : customers[i].Owned_products) {
      // The count doubles as the next free place. It cannot leave the room, which pack_profiles
      // made at least as large as the list of owned units.
      room[owned_count_[i]++] = {to_packed(unit.Id), to_packed(unit.Remaining_durabilty)};
    }
  }
}

// Builds a separate record from the profile, the owned part of the room and the loyalty row;
// changing it leaves the population as it was. The index is not checked.
Customer Population::customer(std::int64_t index) const {
  const auto i = static_cast<std::size_t>(index);
  const Customer_profile& p = profiles_->profiles[i];
  Customer c;
  c.Base_need = p.Base_need;
  c.Quality_preference = p.Quality_preference;
  c.Ecology_preference = p.Ecology_preference;
  c.Coolness_preference = p.Coolness_preference;
  c.Price_preference = p.Price_preference;
  c.Bang_for_buck_preference = p.Bang_for_buck_preference;
  c.Durabilty_preference = p.Durabilty_preference;
  c.Purchashing_threshold = p.Purchashing_threshold;
  c.Brand_loyalty_factor = p.Brand_loyalty_factor;
  c.Owned_products = List<Owned_product>::empty_list();
  const Packed_unit* room = units_.data() + profiles_->unit_offsets[i];
  for (std::uint32_t u = 0; u < owned_count_[i]; ++u)
    c.Owned_products.push_back({room[u].company, room[u].remaining_durability});
  c.Satisfaction = List<::kavro::Satisfaction>::empty_list();
  const auto companies = static_cast<std::size_t>(profiles_->company_count);
  // Zeros stand for the loyalties when none are stored, so the list has company_count entries
  // either way.
  c.Loyalties = List<float>(std::vector<float>(companies, 0.0f));
  if (profiles_->loyalties.size() != 0) {
    std::copy_n(profiles_->loyalties.data() + i * companies, companies, c.Loyalties.data());
  }
  return c;
}

// Checks everything in a first pass and writes in a second, so an error leaves the owned units
// untouched.
Status Population::set_owned_units(std::span<const std::uint32_t> counts, std::span<const std::int32_t> companies,
                                   std::span<const std::int32_t> months) {
  const std::size_t customers = owned_count_.size();
  if (counts.size() != customers || companies.size() != months.size()) return error("owned units do not match");
  std::size_t total = 0;
  for (std::size_t i = 0; i < customers; ++i) {
    const auto room = static_cast<std::size_t>(profiles_->unit_offsets[i + 1] - profiles_->unit_offsets[i]);
    // A larger count would write into the next customer's room.
    if (counts[i] > room) return error("owned units do not match");
    total += counts[i];
  }
  // The writing pass reads one company and one month per counted unit, so the total must be
  // exactly the length of those lists.
  if (total != companies.size()) return error("owned units do not match");
  std::size_t next = 0;
  for (std::size_t i = 0; i < customers; ++i) {
    owned_count_[i] = counts[i];
    Packed_unit* room = units_.data() + profiles_->unit_offsets[i];
    // next runs on across customers: with counts 2, 0, 1 the first customer takes entries 0 and 1
    // and the third takes entry 2.
    for (std::uint32_t u = 0; u < counts[i]; ++u, ++next) room[u] = {companies[next], months[next]};
  }
  return {};
}

// Replaces whatever the customers owned. Workers share no customer, since each chunk covers its
// own range and writes only to the rooms and counts in it.
void Population::give_starting_units(double share, std::int64_t companies, std::int64_t lifetime, std::uint64_t seed,
                                     unsigned workers) {
  const std::int64_t customers = size();
  const std::int64_t chunks = chunk_count(customers);
  run_workers(chunks, workers_or_all(workers), [&](Interval chunk_range, unsigned) {
    for (std::int64_t chunk = chunk_range.Start; chunk < chunk_range.Stop_before; ++chunk) {
      // Seeded by the chunk's number, not the worker's, so the draws do not depend on how chunks
      // are shared out.
      random::Stream stream(
          random::stream_seed(seed, random::Purpose::starting_units, 0, static_cast<std::uint64_t>(chunk)));
      const Interval of_chunk = chunk_customers(chunk, customers);
      for (std::int64_t i = of_chunk.Start; i < of_chunk.Stop_before; ++i) {
        const auto c = static_cast<std::size_t>(i);
        // The room holds the base need, so a share of at most 1 always fits.
        const auto count = static_cast<std::uint32_t>(static_cast<double>(profiles_->profiles[c].Base_need) * share);
        Packed_unit* room = units_.data() + profiles_->unit_offsets[c];
        for (std::uint32_t u = 0; u < count; ++u) {
          // The company is drawn before the months; swapping the two draws would give other units
          // for the same seed.
          const auto company = static_cast<std::int32_t>(stream.uniform_below(static_cast<std::uint64_t>(companies)));
          const auto months = static_cast<std::int32_t>(1 + stream.uniform_below(static_cast<std::uint64_t>(lifetime)));
          room[u] = {company, months};
        }
        // Set outright rather than added to: a base need of 5 at a share of 0.5 leaves the
        // customer with 2 units.
        owned_count_[c] = count;
      }
    }
  });
}

double Population::total_missing_products() const {
  // Summed in whole numbers: exact, and free of a chain of floating-point additions.
  std::int64_t missing = 0;
  // A customer who owns more than its base need lowers the sum: a need of 3 with 5 units adds -2.
  for (std::size_t i = 0; i < owned_count_.size(); ++i) missing += profiles_->profiles[i].Base_need - owned_count_[i];
  return static_cast<double>(missing);
}

// A default-made population has no profiles to measure.
std::size_t Population::profile_bytes() const {
  if (!profiles_) return 0;
  return profiles_->profiles.bytes() + profiles_->unit_offsets.bytes() + profiles_->loyalties.bytes();
}

bool operator==(const Population& a, const Population& b) {
  const std::int64_t size = a.size();
  if (size != b.size()) return false;
  // Two empty populations are equal, and returning here keeps the code below from reading profiles
  // that may be null.
  if (size == 0) return true;
  // The same profile pointer means the same needs, loyalties and room offsets, which spares
  // rebuilding a record for each customer.
  if (a.profiles_ != b.profiles_) {
    // Populations made apart: compare every customer as a record.
    for (std::int64_t i = 0; i < size; ++i) {
      if (a.customer(i) != b.customer(i)) return false;
    }
    return true;
  }
  // Copies of one population: only the owned units can differ.
  for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
    // Equal counts let one loop bound serve both rooms. Places past the count are not compared, as
    // they may still hold units that have worn out.
    if (a.owned_count_[i] != b.owned_count_[i]) return false;
    const std::int64_t start = a.profiles_->unit_offsets[i];
    for (std::uint32_t u = 0; u < a.owned_count_[i]; ++u) {
      const Packed_unit& x = a.units_[static_cast<std::size_t>(start) + u];
      const Packed_unit& y = b.units_[static_cast<std::size_t>(start) + u];
      // Units are compared place by place, so the same units in another order count as different.
      if (x.company != y.company || x.remaining_durability != y.remaining_durability) return false;
    }
  }
  return true;
}

}  // namespace kavro
