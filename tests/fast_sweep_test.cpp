#include "fast_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "code_search.h"
#include "engine_settings.h"
#include "known_results.h"

namespace {

constexpr SweepMethod both_methods[] = {SweepMethod::dilation,
                                        SweepMethod::scan};

std::string name_of(const SearchParams& params) {
  return "size " + std::to_string(params.size) + " distance " +
         std::to_string(params.distance);
}

std::string name_of(SweepMethod method) {
  return method == SweepMethod::scan ? " scan" : " dilation";
}

// Every per-seed count, not only the best, must match the step-by-step
// search: on every path, with every number of workers, by both methods.
TEST(FastSweep, MatchesTheStepByStepSearchSeedBySeed) {
  for (int32_t size = 0; size <= 9; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      const SearchParams params{size, distance};
      const SeedSweep plain = reference_sweep(params);
      for (const Engine& engine : every_engine()) {
        for (SweepMethod method : both_methods) {
          SCOPED_TRACE(name_of(params) + " " + name_of(engine) +
                       name_of(method));
          const SeedSweep fast = sweep_all_seeds(params, engine, method);
          ASSERT_EQ(fast.counts, plain.counts);
          EXPECT_EQ(fast.best.member_count, plain.best.member_count);
          EXPECT_EQ(fast.best.seed, plain.best.seed);
        }
      }
    }
  }
}

// Sizes where a path has several seed groups per worker.
TEST(FastSweep, MatchesTheStepByStepSearchOnLargerSizes) {
  for (const SearchParams& params :
       {SearchParams{10, 3}, SearchParams{10, 5}, SearchParams{11, 6}}) {
    const SeedSweep plain = reference_sweep(params);
    for (const Engine& engine : every_engine()) {
      ASSERT_EQ(sweep_all_seeds(params, engine).counts, plain.counts)
          << name_of(params) << " " << name_of(engine);
    }
  }
}

// Two independent methods, compared where the step-by-step search is too
// slow; the paths must agree with each other too.
TEST(FastSweep, MethodsAndPathsAgreeOnALargeSize) {
  for (int32_t distance = 4; distance <= 13; ++distance) {
    const SearchParams params{14, distance};
    const SeedSweep first =
        sweep_all_seeds(params, best_engine(), SweepMethod::dilation);
    for (Isa isa : runnable_isas()) {
      for (SweepMethod method : both_methods) {
        ASSERT_EQ(sweep_all_seeds(params, {isa, 2}, method).counts,
                  first.counts)
            << distance << " " << isa_name(isa) << name_of(method);
      }
    }
  }
}

TEST(FastSweep, ReproducesTheKnownResultsTable) {
  for (const KnownResultsRow& row : known_results) {
    for (int32_t distance = known_first_distance;
         distance <= known_last_distance; ++distance) {
      const auto [members, seed] =
          row.by_distance[distance - known_first_distance];
      for (const Engine& engine : every_engine()) {
        for (SweepMethod method : both_methods) {
          const BestCode best =
              sweep_all_seeds({row.size, distance}, engine, method).best;
          EXPECT_EQ(best.member_count, members)
              << row.size << " " << distance << " " << name_of(engine);
          EXPECT_EQ(best.seed, seed)
              << row.size << " " << distance << " " << name_of(engine);
        }
      }
    }
  }
}

// Searches share nothing: several at once, on other threads, each get their
// own answer.
TEST(FastSweep, SearchesRunAtOnceFromSeveralThreads) {
  const std::vector<SearchParams> cases = {{12, 5}, {11, 3}, {12, 7}, {10, 4}};
  std::vector<SeedSweep> alone;
  alone.reserve(cases.size());
  for (const SearchParams& params : cases) {
    alone.push_back(sweep_all_seeds(params, {runnable_isas().front(), 1}));
  }
  std::vector<SeedSweep> together(cases.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    threads.emplace_back(
        [&, i] { together[i] = sweep_all_seeds(cases[i], best_engine()); });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(together[i].counts, alone[i].counts) << name_of(cases[i]);
  }
}

TEST(FastSweep, RefusesSizesOutsideTheSpace) {
  EXPECT_THROW(sweep_all_seeds({17, 3}, best_engine()), std::invalid_argument);
  EXPECT_THROW(sweep_all_seeds({-1, 3}, best_engine()), std::invalid_argument);
  EXPECT_THROW(members_from({3, 2}, 8, best_engine()), std::invalid_argument);
}

TEST(MembersFrom, ListsTheCodeTheStepByStepGrowthMarks) {
  for (int32_t size = 0; size <= 7; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      const SearchParams params{size, distance};
      const std::vector<std::vector<int32_t>> codes = reference_codes(params);
      for (Isa isa : runnable_isas()) {
        for (int32_t seed = 0; seed < space_size(params); ++seed) {
          ASSERT_EQ(members_from(params, seed, {isa, 1}),
                    codes[static_cast<std::size_t>(seed)])
              << name_of(params) << " seed " << seed << " " << isa_name(isa);
        }
      }
    }
  }
}

}  // namespace
