#include "reference/code_search.h"

#include "reference/codeword_tables.h"

void exclude_near(int32_t member) {
  const int32_t count = codeword_count();
  for (int32_t i = 0; i < count; ++i) {
    if (hamming_distance(member, i) < min_distance) {
      available[i] = 0;
    }
  }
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
    if (member_count[seed] > result.max_member_size) {
      result = {member_count[seed], seed};
    }
  }
  return result;
}

namespace {

void start_cycle(const SearchParams& params) {
  codeword_size = params.size;
  min_distance = params.distance;
  build_tables();
}

}  // namespace

SeedSweep reference_sweep(const SearchParams& params) {
  start_cycle(params);
  const SearchResult result = sweep_seeds();
  return {{member_count, member_count + codeword_count()},
          {result.max_member_size, result.min_codeword}};
}

std::vector<std::vector<int32_t>> reference_codes(const SearchParams& params) {
  start_cycle(params);
  std::vector<std::vector<int32_t>> codes;
  for (int32_t seed = 0; seed < codeword_count(); ++seed) {
    grow_code(seed);
    std::vector<int32_t>& members = codes.emplace_back();
    for (int32_t i = 0; i < codeword_count(); ++i) {
      if (available[i] == 1) members.push_back(i);
    }
    restore_candidates();
  }
  return codes;
}
