#include "library/best_count.h"

#include <optional>

#include "library/known_codes.h"

namespace {

// The answer without a sweep, where it is proven. Any code of length n and
// minimum distance d has at most A(n,d) members, whose upper value the
// table holds as proven. If the code grown from seed 0 of the whole space
// reaches it, no seed grows a larger code, and 0 is the smallest seed:
// (count, 0) is exactly what the sweep would answer. (A limited space has
// no such bound of its own, and its first seed need not be 0.)
std::optional<BestCode> proven_best(const SearchSpace& space,
                                    const Engine& engine) {
  const int32_t bound = member_bound(space);
  if (space.constrained() || bound == 0) return std::nullopt;
  const auto members =
      static_cast<int32_t>(members_from(space, 0, engine).size());
  if (members < bound) return std::nullopt;
  return BestCode{members, 0};
}

}  // namespace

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
