#pragma once

// Distances between every pair of a list of words, for checking a code.

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/pair_stats.h"

// Every pair of `words`, on the engine's path and workers. Pairs nearer
// than close_below are listed, up to close_limit of them.
PairStats scan_pairs(const std::vector<uint64_t>& words, int32_t close_below,
                     std::size_t close_limit, const Engine& engine);
