#pragma once

// The near pairs of a long list of long words, found without comparing
// every pair: split the words into blocks, and two words within distance r
// of each other agree on all but r of them; words that agree on the same
// blocks meet in one bucket, and only they are compared.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/pair_scan.h"
#include "engine/pair_stats.h"

// The pairs of `words` (of `size` bits) nearer than close_below, or than
// the minimum distance plus one where that is farther: how many lie at each
// of those distances (counted_below says up to where), the closest pair,
// and the first close_limit pairs nearer than close_below: the same as
// scan_pairs finds, but for the farther pairs, which are not counted by
// distance. Nothing where the blocks would cost more than comparing every
// pair, or where close_below asks for every pair.
std::optional<PairStats> near_pairs(const std::vector<uint64_t>& words,
                                    int32_t size, int32_t close_below,
                                    std::size_t close_limit,
                                    const Engine& engine,
                                    const PairProgress& progress = {});
