/*
 * Grows a code in the plainest way: start words first, then the seed, then each word in ascending
 * order that meets the limits and keeps its distance from the members so far. The sweep repeats
 * this from scratch for every seed, so nothing carries over between seeds.
 */
#include "reference/constrained_search.h"

#include <algorithm>
#include <bit>

namespace {

int32_t distance_between(int32_t a, int32_t b) {
  return std::popcount(static_cast<uint32_t>(a ^ b));
}

bool in_space(const SearchParams& params, int32_t word) {
  const bool excluded =
      std::find(params.excluded.begin(), params.excluded.end(), word) !=
      params.excluded.end();
  const bool right_weight =
      !params.weight ||
      std::popcount(static_cast<uint32_t>(word)) == *params.weight;
  return word >= 0 && word < space_size(params) && !excluded && right_weight;
}

bool far_from_all(const std::vector<int32_t>& members, int32_t word,
                  int32_t distance) {
  return std::all_of(members.begin(), members.end(), [&](int32_t member) {
    return distance_between(member, word) >= distance;
  });
}

}  // namespace

std::optional<std::vector<int32_t>> reference_constrained_code(
    const SearchParams& params, std::optional<int32_t> seed) {
  // The start words (a word given twice is one member), then the seed,
  // unless it is no seed.
  std::vector<int32_t> members;
  for (int32_t word : params.start_words) {
    if (std::find(members.begin(), members.end(), word) == members.end()) {
      members.push_back(word);
    }
  }
  if (seed) {
    // A seed equal to a start word is at distance 0 from it, so it passes only when the distance
    // is 0 or less.
    if (!in_space(params, *seed) ||
        !far_from_all(params.start_words, *seed, params.distance)) {
      return std::nullopt;
    }
    if (std::find(members.begin(), members.end(), *seed) == members.end()) {
      members.push_back(*seed);
    }
  }
  // One ascending pass over the space.
  for (int32_t word = 0; word < space_size(params); ++word) {
    const bool member =
        std::find(members.begin(), members.end(), word) != members.end();
    // Each word taken restricts the later ones: size 3, distance 2 and seed 0 without limits take
    // 3, 5 and 6.
    if (!member && in_space(params, word) &&
        far_from_all(members, word, params.distance)) {
      members.push_back(word);
    }
  }
  std::sort(members.begin(), members.end());
  return members;
}

SeedSweep reference_constrained_sweep(const SearchParams& params) {
  SeedSweep sweep;
  sweep.best = {0, std::nullopt};
  for (int32_t seed = 0; seed < space_size(params); ++seed) {
    const auto code = reference_constrained_code(params, seed);
    const int32_t count = code ? static_cast<int32_t>(code->size()) : 0;
    sweep.counts.push_back(count);
    // Strictly greater, so the smallest seed wins a tie.
    if (count > sweep.best.member_count) sweep.best = {count, seed};
  }
  // No word was a seed: the start words alone set the count. Without a seed the call cannot return
  // nothing, so its result can be dereferenced.
  if (!sweep.best.seed) {
    sweep.best.member_count = static_cast<int32_t>(
        reference_constrained_code(params, std::nullopt)->size());
  }
  return sweep;
}
