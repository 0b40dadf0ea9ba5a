#pragma once

// The fast sweep: the same member counts as the step-by-step greedy search,
// seed by seed, on every core and the widest vectors the CPU has.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"
#include "engine/search_space.h"

// Told now and then, on the caller's thread, what share of a sweep is done
// (0 to 1). A callback that throws stops the sweep at once (no worker takes
// another group of seeds) and the sweep throws its exception: a front end
// cancels a search this way.
using SweepProgress = std::function<void(double)>;

struct SweepOptions {
  // Nothing: the method expected to finish first (quickest_method).
  std::optional<SweepMethod> method = std::nullopt;
  SweepProgress progress = {};
};

// The method expected to finish first: by size and distance for a whole
// space, by an estimate of each method's work for a limited one.
SweepMethod quickest_method(const SearchSpace& space, const Engine& engine);

// Grows a code from every seed of the space. Memory: at size 20 at most
// about 1.5 GB of buffers whatever the number of workers (fewer work at
// once where more would not fit).
SeedSweep sweep_all_seeds(const SearchSpace& space, const Engine& engine,
                          const SweepOptions& options = {});

// The counts of seeds first_seed .. first_seed + seed_count - 1 alone, for
// checking the methods against each other where whole sweeps take long.
// Plain spaces with 2 <= distance < size only (else std::invalid_argument).
std::vector<int32_t> counts_of_seeds(const SearchSpace& space,
                                     const Engine& engine, SweepMethod method,
                                     int32_t first_seed, int32_t seed_count);

// The members of the code grown from seed (from the start words alone
// without one), ascending. Throws SearchError for a seed that is no seed of
// the space, or for no seed in a space without start words.
std::vector<int32_t> members_from(const SearchSpace& space,
                                  std::optional<int32_t> seed,
                                  const Engine& engine);
