#pragma once

// The fast sweep: the same member counts as the step-by-step greedy search,
// seed by seed, on every core and the widest vectors the CPU has.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine.h"
#include "search.h"

// dilation: a group of seeds at a time, cost grows with the distance;
// scan: one seed at a time, cost grows with the size of the codes.
enum class SweepMethod { dilation, scan };

SweepMethod quickest_method(int32_t distance);

// Grows a code from every seed of the space. Throws std::invalid_argument
// for a size outside 0..16 or unsound start words.
SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine);
SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine,
                          SweepMethod method);

// The members of the code grown from seed (from the start words alone
// without one), ascending. Throws std::invalid_argument for a size outside
// 0..16, unsound start words, or a seed that is no seed of the space.
std::vector<int32_t> members_from(const SearchParams& params,
                                  std::optional<int32_t> seed,
                                  const Engine& engine);
