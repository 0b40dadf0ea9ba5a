#pragma once

#include <cstdint>

#include "engine/search.h"

// Process-wide tables that one cycle of the step-by-step search works on.
// They are sized for the largest codeword (16 bits) and rebuilt from scratch
// every cycle. Only this literal reference keeps state in globals: it is the
// oracle that the tests and the benchmark check the fast engine against.

inline constexpr int32_t bits_capacity = 16;
inline constexpr int32_t codeword_capacity = int32_t{1} << bits_capacity;

// The two cycle parameters. The size must lie in 0..16 before build_tables();
// the distance may be any value, negative included.
extern int32_t codeword_size;
extern int32_t min_distance;

// 1: a member of the code being grown or still a candidate; 0: excluded.
extern uint8_t available[codeword_capacity];
// Cell k of row i holds bit (size-1-k) of i: cell 0 is the most significant.
extern uint8_t codeword_bits[codeword_capacity][bits_capacity];
// Members of the code grown from each seed in the current cycle.
extern int32_t member_count[codeword_capacity];

// Number of codewords in the space: 2^codeword_size.
int32_t codeword_count();

// Clears the whole capacity and prepares the space for codeword_size.
void build_tables();

// Marks every codeword of the space available again; counts are kept.
void restore_candidates();

// Number of cells at which the rows of p and q differ.
int32_t hamming_distance(int32_t p, int32_t q);
