#include "library/best_count.h"

#include <algorithm>
#include <optional>

#include "library/known_codes.h"

namespace {

// The answer without a sweep, where it is proven. No code of the space has
// more members than most_members proves. If the code grown from the
// space's first seed reaches that, no seed grows a larger code, and no
// seed before it grows one as large: (count, first seed) is exactly what
// the sweep would answer.
std::optional<BestCode> proven_best(const SearchSpace& space,
                                    const Engine& engine) {
  int32_t first_seed = 0;
  while (first_seed < space.word_count() && !space.is_seed(first_seed)) {
    ++first_seed;
  }
  if (first_seed == space.word_count()) return std::nullopt;
  const auto members =
      static_cast<int64_t>(members_from(space, first_seed, engine).size());
  if (members < most_members(space)) return std::nullopt;
  return BestCode{static_cast<int32_t>(members), first_seed};
}

// Johnson's bound on a code of words of `weight` ones out of `size` keeping
// distance 2 * half or more: a code of weight w below half has one word (two
// differ in at most 2w bits); otherwise fixing a bit to one leaves a code of
// one bit and one one fewer, and each word is counted w times over the bits:
// A(n, 2h, w) <= floor(n / w * A(n - 1, 2h, w - 1)), and A(n, 2h, w) =
// A(n, 2h, n - w) by complements.
int64_t johnson_bound(int32_t size, int32_t half, int32_t weight) {
  weight = std::min(weight, size - weight);
  if (weight < half || weight <= 0) return 1;
  return size * johnson_bound(size - 1, half, weight - 1) / weight;
}

}  // namespace

int64_t most_members(const SearchSpace& space) {
  int64_t most = space.word_count();
  const std::vector<WordClass>& classes = space.classes();
  if (!classes.empty()) {
    most = std::count_if(classes.begin(), classes.end(),
                         [](WordClass c) { return c != WordClass::outside; });
  }
  if (const int32_t bound = member_bound(space); bound > 0) {
    most = std::min<int64_t>(most, bound);
  }
  const std::optional<int32_t> weight = space.params().weight;
  // (Distances of words of one weight are even: d and d + 1 alike.)
  if (weight && *weight >= 0 && *weight <= space.size()) {
    const int32_t half = (space.distance() + 1) / 2;
    if (half >= 1) {
      most = std::min(most, johnson_bound(space.size(), half, *weight));
    }
  }
  return most;
}

int32_t member_bound(const SearchSpace& space) {
  const std::optional<KnownSize> known =
      KnownCodes::built_in().size_of(space.size(), space.distance());
  // (Up to 2^24 at the engine's sizes.)
  return known ? static_cast<int32_t>(known->upper) : 0;
}

BestCode largest_count(const SearchSpace& space, const Engine& engine,
                       const SweepProgress& progress) {
  if (const auto proven = proven_best(space, engine)) return *proven;
  return summarize_sweep(space, engine, {.member_bound = member_bound(space)},
                         progress)
      .best;
}
