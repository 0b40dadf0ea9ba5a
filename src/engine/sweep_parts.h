#pragma once

// The parts the sweep is built from, shared by its files (sweep.cpp,
// kernel_workers.cpp, even_distance.cpp, sweep_rounds.cpp); nothing outside
// the engine uses them.

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/kernels/kernel_set.h"
#include "engine/search.h"
#include "engine/search_space.h"
#include "engine/sweep.h"

// A byte per seed of a range, nonzero for a seed to count; empty for every
// seed of it.
using WantedSeeds = std::vector<uint8_t>;

// Fills counts[seed - range.first_seed] for the wanted seeds of the range
// (by seed index, as the lanes have them) by the kernels, on the engine's
// workers, telling progress from the caller's thread. The method asked
// gives way to the scan where the dilation's arrays would not fit, and
// fewer workers run where more would not fit the memory budget.
void count_by_kernels(const SearchParams& params, const WordClass* classes,
                      const WantedSeeds& wanted, const Engine& engine,
                      SweepMethod asked, SeedLanes lanes,
                      const SweepOptions& options, SeedRange range,
                      int32_t* counts);

// The counts of a whole space's seeds in range at an even distance, from
// sweeps one bit shorter (the proof is in even_distance.cpp).
std::vector<int32_t> counts_at_even_distance(const SearchParams& params,
                                             const Engine& engine,
                                             SweepMethod method,
                                             SeedRange range,
                                             const SweepOptions& options);

// The best with its member count settled where no seed has a code: the
// start words grown by the pass alone.
BestCode with_seedless_count(BestCode best, const SearchSpace& space,
                             const Engine& engine);
