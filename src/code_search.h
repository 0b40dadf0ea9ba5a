#pragma once

#include <cstdint>
#include <vector>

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

// The fast sweep: the same member counts and result as sweep_seeds(), using
// every core and the widest vectors the CPU has.
enum class VectorPath { portable, avx512 };
// dilation: 512 seeds at a time, cost grows with the distance;
// scan: one seed at a time, cost grows with the size of the codes.
enum class SweepMethod { dilation, scan };

bool avx512_available();
SweepMethod quickest_method(int32_t distance);
SearchResult sweep_seeds_fast(VectorPath path, SweepMethod method);
SearchResult sweep_seeds_fast();  // the quickest choice on this CPU

// The members of the code grown from seed, ascending: the codewords that
// grow_code(seed) leaves marked, found by the fast search.
std::vector<int32_t> members_from(int32_t seed, VectorPath path);
std::vector<int32_t> members_from(int32_t seed);
