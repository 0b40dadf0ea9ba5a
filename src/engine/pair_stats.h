#pragma once

// What a pair scan finds: how many pairs of a word list lie at each
// distance, the closest pair, and the pairs nearer than a limit.

#include <cstdint>
#include <optional>
#include <vector>

// Words of up to 64 bits: distances run from 0 to 64.
inline constexpr int most_word_bits = 64;

struct WordPair {
  int64_t first;  // indices into the list, first < second
  int64_t second;
  int32_t distance;
};

struct PairStats {
  // histogram[k]: how many pairs lie at distance k, for every k below
  // counted_below; farther pairs are not counted by distance.
  std::vector<uint64_t> histogram = std::vector<uint64_t>(most_word_bits + 1);
  int32_t counted_below = most_word_bits + 1;
  // The first pair at the smallest distance (pairs ordered by first index,
  // then second); nothing with fewer than two words.
  std::optional<WordPair> closest;
  // The first `close_limit` pairs nearer than `close_below`, in that order.
  std::vector<WordPair> close;
};
