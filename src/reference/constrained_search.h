#pragma once

// The constrained greedy search written step by step, as its rule reads:
// the reference the fast engine's constrained searches are checked against.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/search.h"

// The members of the code grown from seed (from the start words alone
// without one), ascending; nothing when seed is no seed of the space.
std::optional<std::vector<int32_t>> reference_constrained_code(
    const SearchParams& params, std::optional<int32_t> seed);

// Every seed's count (0 for a word that is no seed) and the best.
SeedSweep reference_constrained_sweep(const SearchParams& params);
