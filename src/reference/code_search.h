#pragma once

#include <cstdint>
#include <vector>

#include "engine/search.h"

struct SearchResult {
  int32_t max_member_size;
  int32_t min_codeword;
};

// The step-by-step search over the codeword tables. It is the reference every
// faster sweep is checked against, so it stays literal and slow.

// Clears every codeword nearer than min_distance to member, then marks member.
void exclude_near(int32_t member);

// Leaves in `available` the code grown from seed by one ascending greedy pass.
// Expects every codeword of the space to be marked on entry.
void grow_code(int32_t seed);

// Number of codewords of the space marked available.
int32_t count_members();

// Grows a code from every seed, fills member_count and returns the result.
SearchResult sweep_seeds();

// The largest member_count of the space and the smallest seed reaching it.
SearchResult best_of_counts();

// The step-by-step search for params as records, for comparing with the
// fast engine (sizes 0 to 16): every seed's count and the best; and, by
// seed, the members that grow_code(seed) leaves marked.
SeedSweep reference_sweep(const SearchParams& params);
std::vector<std::vector<int32_t>> reference_codes(const SearchParams& params);
