/*
 * Keeps the search's shared state in globals: build_tables() must run after codeword_size is set
 * and before hamming_distance(), which compares the rows it unpacks.
 */
#include "reference/codeword_tables.h"

int32_t codeword_size = 0;
int32_t min_distance = 0;
uint8_t available[codeword_capacity];
uint8_t codeword_bits[codeword_capacity][bits_capacity];
int32_t member_count[codeword_capacity];

int32_t codeword_count() { return int32_t{1} << codeword_size; }

void build_tables() {
  for (int32_t i = 0; i < codeword_capacity; ++i) {
    available[i] = 0;
    member_count[i] = 0;
  }
  const int32_t count = codeword_count();
  for (int32_t i = 0; i < count; ++i) {
    available[i] = 1;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t a = i;
    // The lowest bit comes off first, so the row fills from its right end: with size 3, i = 6
    // gives 0, 1, 1 for k = 2, 1, 0.
    for (int32_t k = codeword_size - 1; k >= 0; --k) {
      codeword_bits[i][k] = static_cast<uint8_t>(a % 2);
      a /= 2;
    }
  }
}

void restore_candidates() {
  const int32_t count = codeword_count();
  for (int32_t i = 0; i < count; ++i) {
    available[i] = 1;
  }
}

int32_t hamming_distance(int32_t p, int32_t q) {
  int32_t distance = 0;
  for (int32_t k = 0; k < codeword_size; ++k) {
    if (codeword_bits[p][k] != codeword_bits[q][k]) {
      ++distance;
    }
  }
  return distance;
}
