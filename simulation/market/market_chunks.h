// The month's market run over the population's chunks on several workers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "simulation/market/market_statistics.h"
#include "simulation/market/population.h"
#include "simulation/market/purchase_rules.h"

namespace kavro {

// Runs `market` over every chunk of `population` on up to `workers` workers (0: one per
// processor): each chunk's customers wear out their units and buy from `stock` in population
// order, drawing from the chunk's own stream of `seed`. Returns each chunk's statistics, in chunk
// order; the same whatever the number of workers.
std::vector<Chunk_statistics> run_market_chunks(Population& population, const market::Market& market,
                                                std::span<const std::int64_t> stock, unsigned workers,
                                                std::uint64_t seed);

}  // namespace kavro
