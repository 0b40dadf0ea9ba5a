// The sweep over every seed of a space: whole and limited spaces, each
// seed's count, and the members of one seed's code. Its parts: the workers
// (kernel_workers.cpp), even distances (even_distance.cpp), shares and
// rounds (sweep_rounds.cpp).
#include "engine/sweep.h"

#include <algorithm>
#include <stdexcept>

#include "engine/sweep_parts.h"

BestCode best_of(const std::vector<int32_t>& counts) {
  BestCode best{0, std::nullopt};
  for (std::size_t seed = 0; seed < counts.size(); ++seed) {
    if (counts[seed] > best.member_count) {
      best = {counts[seed], static_cast<int32_t>(seed)};
    }
  }
  return best;
}

namespace {

std::vector<int32_t> constrained_counts(const SearchSpace& space,
                                        const Engine& engine,
                                        SweepMethod method, SeedRange range,
                                        const SweepOptions& options) {
  const SearchParams& params = space.params();
  const std::vector<WordClass>& classes = space.classes();
  std::vector<int32_t> counts(static_cast<std::size_t>(range.seed_count), 0);
  WantedSeeds wanted(counts.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] =
        space.is_seed(range.first_seed + static_cast<int32_t>(i)) ? 1 : 0;
  }
  if (params.distance <= 1) {
    // Nothing is excluded: every code is the whole space.
    const auto space_words = static_cast<int32_t>(
        std::count_if(classes.begin(), classes.end(),
                      [](WordClass c) { return c != WordClass::outside; }));
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = wanted[i] != 0 ? space_words : 0;
    }
    return counts;
  }
  // The dilation method works on blocks of 8 codewords and needs a
  // distance below the size; the scan takes any other case.
  const bool dilation_fits = params.size >= 3 &&
                             params.distance < params.size &&
                             method == SweepMethod::dilation;
  count_by_kernels(params, classes.data(), wanted, engine,
                   dilation_fits ? SweepMethod::dilation : SweepMethod::scan,
                   SeedLanes::consecutive, options, range, counts.data());
  // The dilation settles its groups whole, seeds or not.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (wanted[i] == 0) counts[i] = 0;
  }
  return counts;
}

std::vector<int32_t> plain_counts(const SearchParams& params,
                                  const Engine& engine, SweepMethod method,
                                  SeedRange range,
                                  const SweepOptions& options) {
  const int32_t words = space_size(params);
  const auto seeds = static_cast<std::size_t>(range.seed_count);
  // These distances settle every seed alike: nothing is excluded, only the
  // complement stays far enough, or nothing does.
  if (params.distance <= 1) return std::vector<int32_t>(seeds, words);
  if (params.distance > params.size) return std::vector<int32_t>(seeds, 1);
  if (params.distance == params.size) return std::vector<int32_t>(seeds, 2);
  // Where no code has more than two members, every seed's has two: the
  // seed's complement lies at distance n >= d, so some word joins it.
  if (options.member_bound == 2) return std::vector<int32_t>(seeds, 2);
  if (params.distance % 2 == 0) {
    return counts_at_even_distance(params, engine, method, range, options);
  }
  std::vector<int32_t> counts(seeds, 0);
  count_by_kernels(params, nullptr, {}, engine, method, SeedLanes::consecutive,
                   options, range, counts.data());
  return counts;
}

}  // namespace

BestCode with_seedless_count(BestCode best, const SearchSpace& space,
                             const Engine& engine) {
  if (!best.seed && space.constrained()) {
    best.member_count =
        static_cast<int32_t>(members_from(space, std::nullopt, engine).size());
  }
  return best;
}

std::vector<int32_t> counts_of_seeds(const SearchSpace& space,
                                     const Engine& engine, SeedRange range,
                                     const SweepOptions& options) {
  const SearchParams& params = space.params();
  if (range.first_seed < 0 || range.seed_count < 0 ||
      range.seed_count > space.word_count() - range.first_seed) {
    throw std::invalid_argument("counts_of_seeds: no such seeds to count");
  }
  const SweepMethod method =
      options.method ? *options.method : quickest_method(space, engine);
  return space.constrained()
             ? constrained_counts(space, engine, method, range, options)
             : plain_counts(params, engine, method, range, options);
}

SeedSweep sweep_all_seeds(const SearchSpace& space, const Engine& engine,
                          const SweepOptions& options) {
  SweepOptions kept = options;
  if (kept.buffers == nullptr && engine.buffers != nullptr) {
    engine.buffers->new_space();
    kept.buffers = engine.buffers;
  }
  SeedSweep sweep;
  sweep.counts = counts_of_seeds(space, engine, {0, space.word_count()}, kept);
  sweep.best = with_seedless_count(best_of(sweep.counts), space, engine);
  return sweep;
}

std::vector<int32_t> members_from(const SearchSpace& space,
                                  std::optional<int32_t> seed,
                                  const Engine& engine) {
  if (seed) space.check_seed(*seed);
  if (!seed && !space.constrained()) {
    throw SearchError(SearchError::Kind::seed,
                      "a code without a seed needs start words");
  }
  const std::vector<WordClass>& classes = space.classes();
  // Below distance 1 nothing is excluded, exactly as at distance 1.
  std::vector<int32_t> members;
  kernels_for(engine.isa)
      .grow_members(space.size(), std::max(space.distance(), 1),
                    classes.empty() ? nullptr : classes.data(),
                    seed.value_or(-1), members);
  return members;
}
