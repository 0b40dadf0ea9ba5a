#include "engine/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_settings.h"
#include "known_results.h"
#include "reference/code_search.h"
#include "reference/constrained_search.h"
#include "run_program.h"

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

// The fast sweep on every path, worker count and method gives the plain
// form's counts, seed by seed, and its best; and so it does given the
// tightest member bound that holds for these codes (the best count itself),
// where every pass reaching it ends early.
void expect_every_sweep_matches(const SearchParams& params,
                                const SeedSweep& plain,
                                const std::string& name) {
  for (const Engine& engine : every_engine()) {
    for (SweepMethod method : both_methods) {
      for (int32_t bound : {0, plain.best.member_count}) {
        SCOPED_TRACE(name + " " + name_of(engine) + name_of(method) +
                     " member bound " + std::to_string(bound));
        const SeedSweep fast =
            sweep_all_seeds(SearchSpace(params), engine,
                            {.method = method, .member_bound = bound});
        ASSERT_EQ(fast.counts, plain.counts);
        EXPECT_EQ(fast.best.member_count, plain.best.member_count);
        EXPECT_EQ(fast.best.seed, plain.best.seed);
      }
    }
  }
}

// Every per-seed count, not only the best, must match the step-by-step
// search: on every path, with every number of workers, by both methods.
TEST(FastSweep, MatchesTheStepByStepSearchSeedBySeed) {
  for (int32_t size = 0; size <= 9; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      const SearchParams params{size, distance};
      ASSERT_NO_FATAL_FAILURE(expect_every_sweep_matches(
          params, reference_sweep(params), name_of(params)));
    }
  }
}

// Sizes where a path has several seed groups per worker.
TEST(FastSweep, MatchesTheStepByStepSearchOnLargerSizes) {
  for (const SearchParams& params :
       {SearchParams{10, 3}, SearchParams{10, 5}, SearchParams{11, 6}}) {
    const SeedSweep plain = reference_sweep(params);
    for (const Engine& engine : every_engine()) {
      ASSERT_EQ(sweep_all_seeds(SearchSpace(params), engine).counts,
                plain.counts)
          << name_of(params) << " " << name_of(engine);
    }
  }
}

// At an even distance the odd seeds with more than d ones are counted one
// bit shorter, from no seed: against the step-by-step search, seed by seed,
// where every path holds several groups of them, by both methods.
TEST(FastSweep, OddSeedsAtEvenDistancesMatchTheStepByStepSearch) {
  for (const SearchParams& params :
       {SearchParams{11, 4}, SearchParams{11, 6}, SearchParams{11, 8}}) {
    ASSERT_NO_FATAL_FAILURE(expect_every_sweep_matches(
        params, reference_sweep(params), name_of(params)));
  }
}

// Two independent methods, compared where the step-by-step search is too
// slow; the paths must agree with each other too.
TEST(FastSweep, MethodsAndPathsAgreeOnALargeSize) {
  for (int32_t distance = 4; distance <= 13; ++distance) {
    const SearchParams params{14, distance};
    const SeedSweep first = sweep_all_seeds(SearchSpace(params), best_engine(),
                                            {.method = SweepMethod::dilation});
    for (Isa isa : runnable_isas()) {
      for (SweepMethod method : both_methods) {
        ASSERT_EQ(
            sweep_all_seeds(SearchSpace(params), {isa, 2}, {.method = method})
                .counts,
            first.counts)
            << distance << " " << isa_name(isa) << name_of(method);
      }
    }
  }
}

// Distances that settle every seed alike, to the ends of their range:
// every word joins at 1 or less, only the complement beside the seed at the
// size, nothing beside it beyond; in a space without word 3 likewise.
TEST(FastSweep, ExtremeDistancesSettleEverySeedAlike) {
  struct Case {
    SearchParams params;
    int32_t seeds;
    int32_t members;
  };
  const std::vector<Case> cases = {
      {{8, INT32_MIN}, 256, 256},
      {{8, -5}, 256, 256},
      {{8, 1}, 256, 256},
      {{8, 9}, 256, 1},
      {{8, INT32_MAX}, 256, 1},
      {{8, INT32_MIN, {3}}, 255, 255},
      {{8, INT32_MAX, {3}}, 255, 1},
  };
  for (const Case& c : cases) {
    const SeedSweep sweep =
        sweep_all_seeds(SearchSpace(c.params), best_engine());
    EXPECT_EQ(std::count(sweep.counts.begin(), sweep.counts.end(), c.members),
              c.seeds)
        << c.params.distance;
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
              sweep_all_seeds(SearchSpace({row.size, distance}), engine,
                              {.method = method})
                  .best;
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
    alone.push_back(
        sweep_all_seeds(SearchSpace(params), {runnable_isas().front(), 1}));
  }
  std::vector<SeedSweep> together(cases.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    threads.emplace_back([&, i] {
      together[i] = sweep_all_seeds(SearchSpace(cases[i]), best_engine());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(together[i].counts, alone[i].counts) << name_of(cases[i]);
  }
}

// A progress callback that throws cancels the sweep: no group is taken
// after it, and its exception reaches the caller, on every path and method
// (at an even distance the scan runs a shorter sweep first).
// Memory kept from one sweep to the next, as the dialog keeps it, serves
// any space: spaces of one size and distance but other limits (whose
// classes may even lie at the address of the last space's), and needs
// smaller and larger than the memory kept.
TEST(FastSweep, BuffersKeptAcrossSpacesCountAsFreshOnes) {
  const std::vector<SearchParams> questions = {
      {12, 4},
      {12, 3},
      {12, 3, {0, 7, 100}},
      {12, 3, {}, 6},
      {12, 3, {}, std::nullopt, {5}},
      {13, 5},
      {11, 2},
      {12, 4},
  };
  for (const Engine& engine : every_engine()) {
    for (SweepMethod method : both_methods) {
      SweepBuffers kept;
      Engine keeping = engine;
      keeping.buffers = &kept;
      for (const SearchParams& params : questions) {
        const SearchSpace space(params);
        EXPECT_EQ(sweep_all_seeds(space, keeping, {.method = method}).counts,
                  sweep_all_seeds(space, engine, {.method = method}).counts)
            << name_of(engine) << name_of(method) << params.size << "/"
            << params.distance;
        const SweepSummary summary = summarize_sweep(space, keeping, {});
        const SeedSweep fresh = sweep_all_seeds(space, engine);
        EXPECT_EQ(summary.best.member_count, fresh.best.member_count);
        EXPECT_EQ(summary.best.seed, fresh.best.seed);
      }
    }
  }
}

TEST(FastSweep, AProgressThatThrowsStopsTheSweep) {
  struct Cancelled {};
  for (const Engine& engine : every_engine()) {
    for (SweepMethod method : both_methods) {
      for (int32_t distance : {5, 6}) {
        int calls = 0;
        const SweepOptions options{method, [&calls](double) {
                                     if (++calls == 2) throw Cancelled{};
                                   }};
        // Progress is told as the caller's own thread finishes a group: a
        // size of many groups, so that another worker cannot take them all.
        EXPECT_THROW(
            sweep_all_seeds(SearchSpace({16, distance}), engine, options),
            Cancelled);
        EXPECT_EQ(calls, 2) << name_of(engine) << name_of(method);
      }
    }
  }
}

// The kind of SearchError that `run` raises; nothing when it raises none.
template <typename Run>
std::optional<SearchError::Kind> search_error_of(Run run) {
  try {
    run();
  } catch (const SearchError& e) {
    return e.kind;
  }
  return std::nullopt;
}

// What no search can run is refused once, as its space is made, with the
// kind of fault every front end reports; a seed outside the space is
// refused where a code is grown from it.
TEST(SearchSpace, RefusesWhatNoSearchCanRun) {
  using Kind = SearchError::Kind;
  const std::vector<std::pair<SearchParams, Kind>> spaces = {
      {{25, 3}, Kind::size},
      {{-1, 3}, Kind::size},
      {{41, 3, {}, 2}, Kind::size},
      {{4, 3, {}, std::nullopt, {1, 2}}, Kind::start_words},
      {{4, 3, {}, std::nullopt, {16}}, Kind::start_words},
  };
  for (const auto& [params, kind] : spaces) {
    const SearchParams& asked = params;
    EXPECT_EQ(search_error_of([&] { const SearchSpace space(asked); }), kind)
        << name_of(params);
  }
  const SearchSpace plain({3, 2});
  const SearchSpace limited({4, 3, {}, std::nullopt, {1}});
  const auto grow = [](const SearchSpace& space, std::optional<int32_t> seed) {
    return search_error_of([&] { members_from(space, seed, best_engine()); });
  };
  EXPECT_EQ(grow(plain, 8), Kind::seed);
  EXPECT_EQ(grow(plain, -1), Kind::seed);
  EXPECT_EQ(grow(plain, std::nullopt), Kind::seed);
  EXPECT_EQ(grow(limited, 0), Kind::seed);
  EXPECT_EQ(grow(limited, 14), std::nullopt);
}

TEST(MembersFrom, ListsTheCodeTheStepByStepGrowthMarks) {
  for (int32_t size = 0; size <= 7; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      const SearchParams params{size, distance};
      const std::vector<std::vector<int32_t>> codes = reference_codes(params);
      for (Isa isa : runnable_isas()) {
        for (int32_t seed = 0; seed < space_size(params); ++seed) {
          ASSERT_EQ(members_from(SearchSpace(params), seed, {isa, 1}),
                    codes[static_cast<std::size_t>(seed)])
              << name_of(params) << " seed " << seed << " " << isa_name(isa);
        }
      }
    }
  }
}

// Whether members is the code one ascending pass grows from seed in the
// whole space of size bits: the seed, and every other word exactly when no
// member before it, nor the seed, lies nearer than distance.
bool is_greedy_code(const std::vector<int32_t>& members, int32_t size,
                    int32_t distance, int32_t seed) {
  const int32_t space = int32_t{1} << size;
  std::vector<bool> member(static_cast<std::size_t>(space), false);
  for (int32_t m : members) member[static_cast<std::size_t>(m)] = true;
  if (!std::is_sorted(members.begin(), members.end()) ||
      std::count(member.begin(), member.end(), true) !=
          static_cast<std::ptrdiff_t>(members.size()) ||
      !member[static_cast<std::size_t>(seed)]) {
    return false;
  }
  std::vector<int32_t> near;
  for (int32_t x = 1; x < space; ++x) {
    if (std::popcount(static_cast<uint32_t>(x)) < distance) near.push_back(x);
  }
  for (int32_t w = 0; w < space; ++w) {
    if (w == seed) continue;
    const bool refused = std::any_of(near.begin(), near.end(), [&](int32_t x) {
      const int32_t other = w ^ x;
      return member[static_cast<std::size_t>(other)] &&
             (other < w || other == seed);
    });
    if (member[static_cast<std::size_t>(w)] == refused) return false;
  }
  return true;
}

// Codes of thousands of members at small distances, where a member clears
// its few near words one by one rather than by masks over the space, on
// every path.
TEST(MembersFrom, LargeCodesAtSmallDistancesFollowTheGreedyRule) {
  for (const SearchParams& params :
       {SearchParams{16, 2}, SearchParams{18, 3}}) {
    const int32_t space = space_size(params);
    for (const int32_t seed : {0, space / 3, space - 1}) {
      for (Isa isa : runnable_isas()) {
        const std::vector<int32_t> members =
            members_from(SearchSpace(params), seed, {isa, 1});
        EXPECT_TRUE(is_greedy_code(members, params.size, params.distance, seed))
            << name_of(params) << " seed " << seed << " " << isa_name(isa);
      }
    }
  }
}

}  // namespace

namespace {

// Random limits on the space of a size: excluded words, perhaps a weight,
// and start words that fit (in the space, at the distance from each other).
SearchParams random_constraints(int32_t size, int32_t distance,
                                std::mt19937& random) {
  SearchParams params{size, distance};
  const int32_t space = space_size(params);
  const int32_t excluded = static_cast<int32_t>(random() % 4);
  for (int32_t i = 0; i < excluded; ++i) {
    // Now and then a word past the space, which must be ignored.
    params.excluded.push_back(static_cast<int32_t>(random() % (space + 2)));
  }
  if (random() % 3 == 0) {
    params.weight = static_cast<int32_t>(random() % (size + 1));
  }
  const int32_t starts = static_cast<int32_t>(random() % 3);
  for (int32_t i = 0; i < starts * 4 && params.start_words.size() <
                                            static_cast<std::size_t>(starts);
       ++i) {
    SearchParams with = params;
    with.start_words.push_back(static_cast<int32_t>(random() % space));
    if (!start_word_problem(with)) params = with;
  }
  if (!params.constrained()) params.excluded.push_back(0);
  return params;
}

std::string name_of_constraints(const SearchParams& p) {
  std::ostringstream text;
  text << name_of(p) << " excluded";
  for (int32_t w : p.excluded) text << ' ' << w;
  if (p.weight) text << " weight " << *p.weight;
  text << " start";
  for (int32_t w : p.start_words) text << ' ' << w;
  return text.str();
}

// Constrained searches give exactly what the step-by-step rule gives, seed
// by seed, and so do the codes grown from every seed and from none.
TEST(ConstrainedSweep, MatchesTheStepByStepRuleSeedBySeed) {
  std::mt19937 random(11);
  for (int32_t size = 0; size <= 8; ++size) {
    for (int32_t distance = -1; distance <= size + 1; ++distance) {
      for (int round = 0; round < 3; ++round) {
        const SearchParams params = random_constraints(size, distance, random);
        ASSERT_NO_FATAL_FAILURE(expect_every_sweep_matches(
            params, reference_constrained_sweep(params),
            name_of_constraints(params)));
        for (Isa isa : runnable_isas()) {
          for (int32_t seed = -1; seed < space_size(params); ++seed) {
            const std::optional<int32_t> chosen =
                seed < 0 ? std::nullopt : std::optional<int32_t>(seed);
            const auto code = reference_constrained_code(params, chosen);
            if (!code) continue;
            ASSERT_EQ(members_from(SearchSpace(params), chosen, {isa, 1}),
                      *code)
                << name_of_constraints(params) << " seed " << seed;
          }
        }
      }
    }
  }
}

// Without limits the rule is the plain search's, and a larger size goes
// through the dilation method's many groups.
TEST(ConstrainedSweep, MatchesTheRuleOnLargerSizes) {
  std::mt19937 random(5);
  for (const auto& [size, distance] :
       {std::pair{9, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 7}}) {
    const SearchParams params = random_constraints(size, distance, random);
    const SeedSweep plain = reference_constrained_sweep(params);
    for (const Engine& engine : every_engine()) {
      ASSERT_EQ(sweep_all_seeds(SearchSpace(params), engine).counts,
                plain.counts)
          << name_of_constraints(params) << " " << name_of(engine);
    }
  }
  // Sparse spaces, where whole groups of seeds hold none.
  std::vector<int32_t> all_but_a_few;
  for (int32_t word = 0; word < 2048; ++word) {
    if (word % 300 != 7) all_but_a_few.push_back(word);
  }
  for (const SearchParams& sparse :
       {SearchParams{10, 3, {}, 2}, SearchParams{11, 4, all_but_a_few}}) {
    ASSERT_NO_FATAL_FAILURE(
        expect_every_sweep_matches(sparse, reference_constrained_sweep(sparse),
                                   name_of_constraints(sparse)));
  }
  const SearchParams none{7, 3};
  EXPECT_EQ(reference_constrained_sweep(none).counts,
            reference_sweep(none).counts);
}

// The first start word nearer than the distance to an earlier one, and the
// class of each word, the plain way: every word against every start word.
std::optional<std::string> plain_pair_problem(const SearchParams& params) {
  const std::vector<int32_t>& starts = params.start_words;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const int distance =
          std::popcount(static_cast<uint32_t>(starts[i] ^ starts[j]));
      if (distance < params.distance) {
        return "start words " + std::to_string(starts[j]) + " and " +
               std::to_string(starts[i]) + " lie at distance " +
               std::to_string(distance) + ", nearer than " +
               std::to_string(params.distance);
      }
    }
  }
  return std::nullopt;
}

std::vector<WordClass> plain_classes(const SearchParams& params) {
  std::vector<WordClass> classes;
  for (int32_t word = 0; word < space_size(params); ++word) {
    const auto near = [&](int32_t start) {
      return std::popcount(static_cast<uint32_t>(word ^ start)) <
             params.distance;
    };
    const auto& starts = params.start_words;
    classes.push_back(
        std::count(starts.begin(), starts.end(), word) > 0 ? WordClass::start
        : std::any_of(starts.begin(), starts.end(), near)  ? WordClass::outside
                                                          : WordClass::allowed);
  }
  return classes;
}

// Long start lists, where nearness is found by walking out from each word
// rather than by comparing with every earlier one: the same pairs refused,
// first in the list's order, and the same words left as seeds.
TEST(ConstrainedSweep, LongStartListsFollowThePlainRule) {
  std::mt19937 random(3);
  for (int32_t size : {6, 9, 12}) {
    for (int32_t distance = 0; distance <= 4; ++distance) {
      SearchParams params{size, distance};
      const int32_t space = space_size(params);
      for (int tries = 0; tries < 300; ++tries) {
        SearchParams with = params;
        with.start_words.push_back(static_cast<int32_t>(random() % space));
        if (!start_word_problem(with)) params = with;
      }
      SCOPED_TRACE(name_of(params) + " with " +
                   std::to_string(params.start_words.size()) + " start words");
      ASSERT_EQ(plain_pair_problem(params), std::nullopt);
      ASSERT_EQ(classify_words(params), plain_classes(params));
      for (int32_t word = 0; word < space; ++word) {
        SearchParams with = params;
        with.start_words.push_back(word);
        ASSERT_EQ(start_word_problem(with), plain_pair_problem(with)) << word;
      }
    }
  }
}

TEST(ConstrainedSweep, RefusesUnsoundStartWords) {
  EXPECT_EQ(start_word_problem({4, 3, {}, std::nullopt, {1, 2}}),
            "start words 1 and 2 lie at distance 2, nearer than 3");
  EXPECT_EQ(start_word_problem({4, 3, {5}, std::nullopt, {5}}),
            "start word 5 is not in the space of 4-bit words not excluded");
  EXPECT_EQ(start_word_problem({4, 3, {}, 2, {7}}),
            "start word 7 is not in the space of 4-bit words of weight 2");
  EXPECT_EQ(start_word_problem({4, 3, {}, std::nullopt, {16}}),
            "start word 16 is not in the space of 4-bit words");
}

}  // namespace

namespace {

// Above size 16 the step-by-step search is out of reach: the two methods,
// which share nothing but the rule, are compared seed by seed on sampled
// groups of seeds, on every path.
TEST(LargeSizes, MethodsAgreeOnSampledSeeds) {
  for (const int32_t distance : {5, 6, 7}) {
    const SearchParams params{17, distance};
    for (const int32_t first_seed : {0, 70000}) {
      const std::vector<int32_t> scan =
          counts_of_seeds(SearchSpace(params), best_engine(), {first_seed, 512},
                          {.method = SweepMethod::scan});
      for (Isa isa : runnable_isas()) {
        for (SweepMethod method : both_methods) {
          ASSERT_EQ(counts_of_seeds(SearchSpace(params), {isa, 2},
                                    {first_seed, 512}, {.method = method}),
                    scan)
              << distance << " " << first_seed << " " << isa_name(isa)
              << name_of(method);
        }
      }
    }
  }
}

// At an even distance the odd seeds with more than d ones are counted one
// bit shorter, from no seed, the dilation's lanes holding those seeds
// alone: every seed's count against the scan's (which counts them one by
// one), at sizes where every path has several groups of them.
TEST(LargeSizes, OddWeightLanesCountAsTheScan) {
  for (const SearchParams& params :
       {SearchParams{12, 2}, SearchParams{12, 4}, SearchParams{12, 6},
        SearchParams{13, 8}, SearchParams{13, 10}}) {
    const SearchSpace space(params);
    const SeedRange every_seed{0, space.word_count()};
    const std::vector<int32_t> scan = counts_of_seeds(
        space, best_engine(), every_seed, {.method = SweepMethod::scan});
    for (const Engine& engine : every_engine()) {
      ASSERT_EQ(counts_of_seeds(space, engine, every_seed,
                                {.method = SweepMethod::dilation}),
                scan)
          << name_of(params) << " " << name_of(engine);
    }
  }
}

// Above the step-by-step search's sizes, the odd seeds of even distances,
// counted one bit shorter, against their codes grown word by word at full
// size, by both methods on every path.
TEST(LargeSizes, OddSeedsAtEvenDistancesCountTheirGrownCodes) {
  for (const SearchParams& params :
       {SearchParams{17, 4}, SearchParams{18, 6}, SearchParams{18, 8}}) {
    const SearchSpace space(params);
    const SeedRange seeds{(1 << params.size) - 2048, 2048};
    std::vector<std::pair<int32_t, int32_t>> grown;  // (seed, members)
    for (int32_t seed = seeds.first_seed;
         grown.size() < 24 && seed < seeds.first_seed + seeds.seed_count;
         seed += 37) {
      const int ones = std::popcount(static_cast<uint32_t>(seed));
      if (ones % 2 == 1 && ones > params.distance) {
        grown.emplace_back(
            seed, static_cast<int32_t>(
                      members_from(space, seed, best_engine()).size()));
      }
    }
    for (Isa isa : runnable_isas()) {
      for (SweepMethod method : both_methods) {
        const std::vector<int32_t> counts =
            counts_of_seeds(space, {isa, 2}, seeds, {.method = method});
        for (const auto& [seed, members] : grown) {
          ASSERT_EQ(counts[static_cast<std::size_t>(seed - seeds.first_seed)],
                    members)
              << name_of(params) << " seed " << seed << " " << isa_name(isa)
              << name_of(method);
        }
      }
    }
  }
}

// Size 21, past the sizes of earlier versions: a few seeds of a group near
// the end, the scan against the dilation on every path.
TEST(LargeSizes, MethodsAgreeOnSampledSeedsAtSize21) {
  const SearchParams params{21, 5};
  for (const int32_t first_seed : {2000000}) {
    const std::vector<int32_t> scan =
        counts_of_seeds(SearchSpace(params), best_engine(), {first_seed, 16},
                        {.method = SweepMethod::scan});
    for (Isa isa : runnable_isas()) {
      ASSERT_EQ(counts_of_seeds(SearchSpace(params), {isa, 1}, {first_seed, 16},
                                {.method = SweepMethod::dilation}),
                scan)
          << first_seed << " " << isa_name(isa);
    }
  }
}

TEST(LargeSizes, KnownResultAtSize17) {
  const BestCode best =
      sweep_all_seeds(SearchSpace({17, 3}), best_engine()).best;
  EXPECT_EQ(best.member_count, 4096);
  EXPECT_EQ(best.seed, 0);
}

}  // namespace

namespace {

// Deals the shares last first, each counted here, as `takers` processes
// would be dealt them: neither the order of the shares nor the rounds they
// are dealt in may matter. Notes how many each round dealt.
class BackwardsDealer : public ShareDealer {
 public:
  explicit BackwardsDealer(int32_t takers = 1) : takers_(takers) {}

  int32_t takers() const override { return takers_; }

  void deal(const ShareTask& /*task*/, const std::vector<SeedRange>& /*shares*/,
            const std::vector<int32_t>& wanted, const CountShare& count_here,
            const ShareDone& done, const SweepProgress& /*progress*/) override {
    dealt.push_back(wanted.size());
    for (auto share = wanted.rbegin(); share != wanted.rend(); ++share) {
      done(*share, count_here(*share, {}));
    }
  }

  std::vector<std::size_t> dealt;

 private:
  int32_t takers_;
};

std::optional<int32_t> first_reaching(const std::vector<int32_t>& counts,
                                      int32_t goal) {
  const auto found = std::find_if(counts.begin(), counts.end(),
                                  [goal](int32_t c) { return c >= goal; });
  if (found == counts.end()) return std::nullopt;
  return static_cast<int32_t>(found - counts.begin());
}

// A sweep dealt in shares, in any order, answers as the whole sweep: the
// best count, its smallest seed, and the first seed reaching a goal, on
// plain spaces (each method's paths, the even distances' shortcut, the
// distances that settle every seed alike) and limited ones.
TEST(Shares, DealtInAnyOrderTheyAnswerAsTheWholeSweep) {
  const std::vector<SearchParams> spaces = {
      {16, 5},
      {16, 6},
      {17, 9},
      {16, 1},
      {16, 16},
      {16, 20},
      {16, 4, {0, 1, 2, 3, 40000, 50000}},
      {16, 4, {}, 6},
      {16, 5, {}, std::nullopt, {3, 60000}},
      {16, 5, {}, 3, {7}},
  };
  // (One dealer taking three shares at once under a sanitizer or an
  // emulator.)
  const std::vector<int32_t> takers_tried =
      running_natively() ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{3};
  for (const SearchParams& params : spaces) {
    const SearchSpace space(params);
    ASSERT_GT(sweep_shares(params).size(), 1u);
    const SeedSweep whole = sweep_all_seeds(space, best_engine());
    for (const int32_t takers : takers_tried) {
      SCOPED_TRACE(name_of(params) + ", " + std::to_string(takers) + " takers");
      BackwardsDealer backwards(takers);
      Engine dealt = best_engine();
      dealt.dealer = &backwards;
      // A goal the best reaches only late, given the best as the member
      // bound (the sweep may end once it is reached), and with the first
      // seed reaching it enough (the sweep may end there: at the best's own
      // seed); and one no seed reaches, without a bound.
      const int32_t most = whole.best.member_count;
      for (const SweepAim aim : {SweepAim{most, most}, SweepAim{most, 0, true},
                                 SweepAim{most + 1, 0}}) {
        const int32_t goal = aim.goal;
        const SweepSummary summary = summarize_sweep(space, dealt, aim);
        EXPECT_EQ(summary.best.member_count, whole.best.member_count);
        EXPECT_EQ(summary.best.seed, whole.best.seed);
        EXPECT_EQ(summary.first_reaching, first_reaching(whole.counts, goal));
      }
    }
  }
}

// Across processes every round but the last deals at least two shares for
// each, where the sweep has as many: none waits idle for a round's last
// share.
TEST(Shares, EachRoundKeepsEveryProcessBusy) {
  const SearchSpace space({18, 12});
  const std::size_t shares = sweep_shares(space.params()).size();
  ASSERT_GE(shares, 8u);
  for (const int32_t takers : {2, 3, 16}) {
    BackwardsDealer dealer(takers);
    Engine dealt = best_engine();
    dealt.dealer = &dealer;
    (void)summarize_sweep(space, dealt, {});
    ASSERT_FALSE(dealer.dealt.empty());
    dealer.dealt.pop_back();
    for (const std::size_t round : dealer.dealt) {
      EXPECT_GE(round, std::min(shares, static_cast<std::size_t>(2 * takers)));
    }
  }
}

// The counts of any run of seeds, aligned to the groups or not, are the
// whole sweep's, by each method.
TEST(Shares, CountsOfAnyRangeAreTheWholeSweeps) {
  const std::vector<SearchParams> spaces = {
      {12, 4}, {12, 5}, {13, 6}, {12, 4, {}, 5}, {12, 3, {100, 101}, {}, {9}}};
  for (const SearchParams& params : spaces) {
    const SearchSpace space(params);
    const std::vector<int32_t> whole =
        sweep_all_seeds(space, best_engine()).counts;
    for (const SeedRange range :
         {SeedRange{0, 1}, SeedRange{37, 700}, SeedRange{1024, 2048},
          SeedRange{4000, 96}, SeedRange{100, 0}}) {
      for (SweepMethod method : both_methods) {
        EXPECT_EQ(
            counts_of_seeds(space, best_engine(), range, {.method = method}),
            std::vector<int32_t>(
                whole.begin() + range.first_seed,
                whole.begin() + range.first_seed + range.seed_count))
            << name_of(params) << " from " << range.first_seed
            << name_of(method);
      }
    }
  }
  EXPECT_THROW(counts_of_seeds(SearchSpace({8, 3}), best_engine(), {250, 7}),
               std::invalid_argument);
}

}  // namespace
