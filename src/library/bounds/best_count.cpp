#include "library/bounds/best_count.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "library/bounds/known_codes.h"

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
  return most;
}

int32_t member_bound(const SearchSpace& space) {
  const KnownCodes& table = KnownCodes::built_in();
  std::optional<KnownSize> known =
      table.size_of(space.size(), space.distance());
  if (const std::optional<int32_t> weight = space.params().weight) {
    if (const std::optional<KnownSize> of_weight =
            table.size_of(space.size(), space.distance(), *weight);
        of_weight && (!known || of_weight->upper < known->upper)) {
      known = of_weight;
    }
  }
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

std::string BestEffort::seconds_text() const {
  std::ostringstream text;
  text << seconds;
  return text.str();
}
