#pragma once

// Distances between every pair of a list of words, for checking a code.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine.h"

// Words of up to 64 bits: distances run from 0 to 64.
inline constexpr int most_word_bits = 64;

struct WordPair {
  int64_t first;  // indices into the list, first < second
  int64_t second;
  int32_t distance;
};

struct PairStats {
  // histogram[k]: how many pairs lie at distance k.
  std::vector<uint64_t> histogram = std::vector<uint64_t>(most_word_bits + 1);
  // The first pair at the smallest distance (pairs ordered by first index,
  // then second); nothing with fewer than two words.
  std::optional<WordPair> closest;
  // The first `close_limit` pairs nearer than `close_below`, in that order.
  std::vector<WordPair> close;
};

// Every pair of `words`, on the engine's path and workers. Pairs nearer
// than close_below are listed, up to close_limit of them.
PairStats scan_pairs(const std::vector<uint64_t>& words, int32_t close_below,
                     std::size_t close_limit, const Engine& engine);
