#pragma once

// What a search is asked and what it answers. Every search takes its
// parameters as a record and returns its results: nothing is shared between
// searches, so any number may run at once.

#include <cstdint>
#include <vector>

inline constexpr int32_t largest_codeword_size = 16;

// The codeword space is every word of `size` bits (0 to 16); a code keeps
// `distance` or more between its members (any value: 1 or less excludes
// nothing).
struct SearchParams {
  int32_t size;
  int32_t distance;
};

// Number of codewords of the space: 2^size.
inline int32_t space_size(const SearchParams& params) {
  return int32_t{1} << params.size;
}

// The largest code found and the smallest seed whose greedy code reaches it.
struct BestCode {
  int32_t member_count;
  int32_t seed;
};

// The member count of the code grown from every seed, and the best of them.
struct SeedSweep {
  std::vector<int32_t> counts;
  BestCode best;
};

// The largest count and the first seed that has it; {0, 0} for no seeds.
BestCode best_of(const std::vector<int32_t>& counts);
