#pragma once

// The fast sweep: the same member counts as the step-by-step greedy search,
// seed by seed, on every core and the widest vectors the CPU has.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine.h"
#include "search.h"

// dilation: a group of seeds at a time, cost grows with the distance;
// scan: one seed at a time, cost grows with the size of the codes.
enum class SweepMethod { dilation, scan };

// The method expected to finish first: by size and distance for a whole
// space, by an estimate of each method's work for a limited one. Throws
// std::invalid_argument where sweep_all_seeds would.
SweepMethod quickest_method(const SearchParams& params, const Engine& engine);

// Told now and then, on the caller's thread, what share of a sweep is done
// (0 to 1).
using SweepProgress = std::function<void(double)>;

// Grows a code from every seed of the space. Throws std::invalid_argument
// for a size outside 0..20 or unsound start words. Memory: at size 20 at
// most about 1.5 GB of buffers whatever the number of workers (fewer work
// at once where more would not fit).
SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine);
SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine,
                          SweepMethod method,
                          const SweepProgress& progress = {});

// The counts of seeds first_seed .. first_seed + seed_count - 1 alone, for
// checking the methods against each other where whole sweeps take long.
// Plain spaces with 2 <= distance < size only.
std::vector<int32_t> counts_of_seeds(const SearchParams& params,
                                     const Engine& engine, SweepMethod method,
                                     int32_t first_seed, int32_t seed_count);

// The members of the code grown from seed (from the start words alone
// without one), ascending. Throws std::invalid_argument for a size outside
// 0..20, unsound start words, or a seed that is no seed of the space.
std::vector<int32_t> members_from(const SearchParams& params,
                                  std::optional<int32_t> seed,
                                  const Engine& engine);
