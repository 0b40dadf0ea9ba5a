/*
 * Grows a greedy code from each seed by clearing marks in the shared `available` array, then
 * counts the marks left. For each seed sweep_seeds must run grow_code, count_members and
 * restore_candidates in that order, since each growth expects a fully marked array.
 */
#include "code_search.h"

#include "codeword_tables.h"

void exclude_near(int32_t member) {
  const int32_t count = codeword_count();
  for (int32_t i = 0; i < count; ++i) {
    if (hamming_distance(member, i) < min_distance) {
      available[i] = 0;
    }
  }
  // With a positive min_distance the loop cleared member too, at distance 0 from itself.
  available[member] = 1;
}

void grow_code(int32_t seed) {
  const int32_t count = codeword_count();
  exclude_near(seed);
  for (int32_t i = 0; i < count; ++i) {
    while (i < count && available[i] == 0) {
      ++i;
    }
    if (i < count) {
      available[i] = 1;
      exclude_near(i);
    }
  }
}

int32_t count_members() {
  const int32_t count = codeword_count();
  int32_t members = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (available[i] == 1) {
      ++members;
    }
  }
  return members;
}

SearchResult sweep_seeds() {
  const int32_t count = codeword_count();
  for (int32_t seed = 0; seed < count; ++seed) {
    grow_code(seed);
    member_count[seed] += count_members();
    restore_candidates();
  }
  return best_of_counts();
}

SearchResult best_of_counts() {
  const int32_t count = codeword_count();
  SearchResult result{0, 0};
  for (int32_t seed = 0; seed < count; ++seed) {
    // The strict comparison leaves ties with the smaller seed.
    if (member_count[seed] > result.max_member_size) {
      result = {member_count[seed], seed};
    }
  }
  return result;
}
