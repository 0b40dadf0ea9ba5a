// The search over an alphabet against its step-by-step reference, seed by
// seed, and, for two symbols, against the engine for bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/alphabet_search.h"
#include "engine/engine.h"
#include "engine/local_search.h"
#include "engine/sweep.h"
#include "library/bounds/known_codes.h"
#include "library/queries/alphabet_codes.h"
#include "library/queries/queries.h"
#include "reference/alphabet_reference.h"

namespace {

std::string cell_name(int32_t q, int32_t n, int32_t d) {
  return "q=" + std::to_string(q) + " n=" + std::to_string(n) +
         " d=" + std::to_string(d);
}

constexpr std::array<LetterPath, 2> letter_paths{LetterPath::padded,
                                                 LetterPath::digits};

std::string path_name(LetterPath path) {
  return path == LetterPath::padded ? " (padded)" : " (digits)";
}

// Workers and paths a sweep is checked on.
const std::vector<std::pair<int32_t, LetterPath>> sweep_ways{
    {1, LetterPath::padded}, {2, LetterPath::padded}, {2, LetterPath::digits}};

Engine engine_of(int32_t workers, LetterPath path) {
  Engine engine{best_engine().isa, workers};
  engine.letters = path;
  return engine;
}

}  // namespace

// Every seed's count where spaces are small, and the members of a few seeds
// in the order they join; with balls marked in the space's bitmap and with
// members checked one by one (where balls are large), in words padded to
// 2^k symbols and digit by digit, with one worker and two.
TEST(AlphabetSearch, EverySeedAsTheReferenceGrowsIt) {
  for (const auto& [q, longest] : std::vector<std::pair<int32_t, int32_t>>{
           {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 3}, {9, 2}, {15, 2}, {16, 2}}) {
    for (int32_t n = 0; n <= longest; ++n) {
      for (int32_t d = -1; d <= n + 1; ++d) {
        const AlphabetSpace space({q, n, d});
        const bool small = space.word_count() <= 256;
        const SeedSweep expected =
            small ? reference_alphabet_sweep(q, n, d) : SeedSweep{};
        std::vector<std::pair<int32_t, std::vector<int32_t>>> grown;
        for (const int32_t seed :
             {0, 1, space.word_count() / 3, space.word_count() - 1}) {
          if (seed >= space.word_count()) continue;
          grown.emplace_back(seed, reference_alphabet_code(q, n, d, seed));
          for (const LetterPath path : letter_paths) {
            EXPECT_EQ(alphabet_members_from(space, seed, path),
                      grown.back().second)
                << cell_name(q, n, d) << " seed " << seed << path_name(path);
          }
        }
        for (const auto& [workers, path] : sweep_ways) {
          const SeedSweep found =
              alphabet_seed_sweep(space, engine_of(workers, path));
          if (small) {
            ASSERT_EQ(found.counts, expected.counts)
                << cell_name(q, n, d) << path_name(path);
            EXPECT_EQ(found.best.member_count, expected.best.member_count);
            EXPECT_EQ(found.best.seed, expected.best.seed);
          }
          for (const auto& [seed, members] : grown) {
            EXPECT_EQ(found.counts[static_cast<std::size_t>(seed)],
                      static_cast<int32_t>(members.size()))
                << cell_name(q, n, d) << " seed " << seed;
          }
        }
      }
    }
  }
}

// Two symbols are bits: the same counts as the engine for bits.
TEST(AlphabetSearch, TwoSymbolsAreBits) {
  for (int32_t n = 0; n <= 10; ++n) {
    for (int32_t d = 1; d <= n + 1; ++d) {
      const SeedSweep bits =
          sweep_all_seeds(SearchSpace({n, d}), best_engine());
      const SeedSweep symbols =
          alphabet_seed_sweep(AlphabetSpace({2, n, d}), best_engine());
      EXPECT_EQ(symbols.counts, bits.counts) << cell_name(2, n, d);
    }
  }
}

TEST(AlphabetSearch, SpacesPastTheEnginesLimitAreRefused) {
  EXPECT_THROW(AlphabetSpace({1, 4, 3}), SearchError);
  EXPECT_THROW(AlphabetSpace({17, 2, 1}), SearchError);
  EXPECT_THROW(AlphabetSpace({4, 13, 3}), SearchError);
  EXPECT_EQ(AlphabetSpace({4, 12, 3}).word_count(), 1 << 24);
}

// Words are padded to 2^k symbols a position only within the engine's
// limit, so that memory stays as it is for 2^k symbols; past it they are
// marked digit by digit.
TEST(AlphabetSearch, PaddedWordsStayWithinTheEnginesLimit) {
  for (const auto& [q, longest_padded] :
       std::vector<std::pair<int32_t, int32_t>>{
           {3, 12}, {5, 8}, {6, 8}, {9, 6}, {10, 6}}) {
    const std::optional<AlphabetSpace> padded =
        AlphabetSpace({q, longest_padded, 3}).padded();
    ASSERT_TRUE(padded) << q;
    EXPECT_EQ(padded->word_count(), 1 << 24);
    EXPECT_EQ(padded->space_words(),
              AlphabetSpace({q, longest_padded, 3}).word_count());
    EXPECT_FALSE(AlphabetSpace({q, longest_padded + 1, 3}).padded()) << q;
  }
  EXPECT_FALSE(AlphabetSpace({4, 5, 3}).padded());
  // The largest word of ten symbols, 99 in base 10, is 9 and 9 in 4 bits.
  const AlphabetSpace tens({10, 2, 1});
  EXPECT_EQ(tens.padded_number(99), 0x99);
  EXPECT_EQ(tens.unpadded_number(0x99), 99);
}

// The queries: a table's cells and K words, against the reference.
TEST(AlphabetQueries, TablesAndWordsAsTheReferenceFinds) {
  const CodeTable table =
      find_table({0, 4, 1, 4, {.alphabet = "012"}}, best_engine());
  ASSERT_EQ(table.cells.size(), 20U);
  for (const TableCell& cell : table.cells) {
    const SeedSweep expected =
        reference_alphabet_sweep(3, cell.size, cell.distance);
    ASSERT_TRUE(cell.best);
    EXPECT_EQ(cell.best->member_count, expected.best.member_count)
        << cell_name(3, cell.size, cell.distance);
    EXPECT_EQ(cell.best->seed, expected.best.seed);
  }
  // 10 words at distance 3 of three symbols: the fewest letters whose
  // codes reach 10, from the first seed whose code does.
  const FoundCode words =
      find_words({10, 3, {.alphabet = "012"}}, best_engine());
  int32_t size = 0;
  while (reference_alphabet_sweep(3, size, 3).best.member_count < 10) ++size;
  EXPECT_EQ(words.params.size, size);
  const SeedSweep at = reference_alphabet_sweep(3, size, 3);
  int32_t seed = 0;
  while (at.counts[static_cast<std::size_t>(seed)] < 10) ++seed;
  EXPECT_EQ(words.seed, seed);
  std::vector<int32_t> members = reference_alphabet_code(3, size, 3, seed);
  std::sort(members.begin(), members.end());
  members.resize(10);
  EXPECT_EQ(words.members, members);
}

namespace {

// DNA's rules as an alphabet search sees them, for ACGT: G and C are 1 and
// 2, the complement of x is 3 - x.
bool gc_between(std::span<const int32_t> digits, int32_t low, int32_t high) {
  const auto gc = std::count_if(digits.begin(), digits.end(),
                                [](int32_t s) { return s == 1 || s == 2; });
  return gc >= low && gc <= high;
}

bool runs_at_most(std::span<const int32_t> digits, std::size_t longest) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    run = (i > 0 && digits[i] == digits[i - 1]) ? run + 1 : 1;
    if (run > longest) return false;
  }
  return true;
}

struct LimitedCase {
  std::string name;
  int32_t symbols;
  AlphabetLimits limits;
};

std::vector<LimitedCase> limited_cases() {
  const std::vector<int32_t> complement{3, 2, 1, 0};
  return {
      {"reverse complement", 4, {.mirror_symbols = complement}},
      {"gc 1-2", 4, {.allows = [](auto d) { return gc_between(d, 1, 2); }}},
      {"runs of 1 and reverse complement",
       4,
       {.allows = [](auto d) { return runs_at_most(d, 1); },
        .mirror_symbols = complement}},
      {"gc, runs, reverse complement, start word 6",
       4,
       {.allows =
            [](auto d) { return gc_between(d, 1, 3) && runs_at_most(d, 2); },
        .start_words = {6},
        .mirror_symbols = complement}},
      {"three symbols, 0 and 2 mirrored, start words",
       3,
       {.allows = [](auto d) { return d.empty() || d[0] != 1; },
        .start_words = {2, 2},
        .mirror_symbols = {2, 1, 0}}},
      {"six symbols, no symbol twice in a row, mirrored, a start word",
       6,
       {.allows = [](auto d) { return runs_at_most(d, 1); },
        .start_words = {7},
        .mirror_symbols = {5, 4, 3, 2, 1, 0}}},
  };
}

}  // namespace

// Limited spaces, mirrors and start words: every seed's count and the
// members of a few seeds as the reference grows them, on the ball and the
// member-by-member paths, padded and digit by digit, one worker and two.
TEST(AlphabetSearch, LimitedSpacesAsTheReferenceGrowsThem) {
  for (const LimitedCase& limited : limited_cases()) {
    const int32_t longest =
        limited.symbols == 3 ? 5 : (limited.symbols == 4 ? 4 : 3);
    for (int32_t n = 0; n <= longest; ++n) {
      for (int32_t d = 0; d <= n + 1; ++d) {
        const AlphabetParams params{limited.symbols, n, d};
        const std::string cell =
            limited.name + " " + cell_name(limited.symbols, n, d);
        std::optional<AlphabetSpace> space;
        try {
          space.emplace(params, limited.limits);
        } catch (const SearchError& e) {
          // Start words the space cannot hold are refused, as the
          // reference finds them unsound.
          EXPECT_EQ(e.kind, SearchError::Kind::start_words) << cell;
          continue;
        }
        // Sent to another process and built there, it is the same space.
        const AlphabetSpace rebuilt =
            alphabet_space_of(alphabet_space_message(*space));
        EXPECT_EQ(rebuilt.classes(), space->classes()) << cell;
        EXPECT_EQ(rebuilt.start_words(), space->start_words()) << cell;
        EXPECT_EQ(rebuilt.mirror_symbols(), space->mirror_symbols()) << cell;
        const SeedSweep expected =
            reference_limited_alphabet_sweep(params, limited.limits);
        for (const auto& [workers, path] : sweep_ways) {
          const SeedSweep found =
              alphabet_seed_sweep(*space, engine_of(workers, path));
          ASSERT_EQ(found.counts, expected.counts) << cell << path_name(path);
          EXPECT_EQ(found.best.member_count, expected.best.member_count)
              << cell;
          EXPECT_EQ(found.best.seed, expected.best.seed) << cell;
        }
        for (int32_t seed = 0; seed < space->word_count(); seed += 37) {
          const auto members =
              reference_limited_alphabet_code(params, limited.limits, seed);
          for (const LetterPath path : letter_paths) {
            if (!members) {
              EXPECT_THROW(alphabet_members_from(*space, seed, path),
                           SearchError);
              continue;
            }
            EXPECT_EQ(alphabet_members_from(*space, seed, path), *members)
                << cell << " seed " << seed << path_name(path);
          }
        }
      }
    }
  }
}

// A space's message cut short or with a list past its end is refused.
TEST(AlphabetSearch, DamagedSpaceMessagesAreRefused) {
  const std::vector<int32_t> whole =
      alphabet_space_message(AlphabetSpace({4, 3, 2}, {.start_words = {5}}));
  EXPECT_EQ(alphabet_space_of(whole).start_words(), std::vector<int32_t>{5});
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const std::vector<int32_t> shorter(
        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(alphabet_space_of(shorter), std::invalid_argument) << cut;
  }
  std::vector<int32_t> negative = whole;
  negative[3] = -1;
  EXPECT_THROW(alphabet_space_of(negative), std::invalid_argument);
}

// Start words that break the distance, or lie outside the space, are
// refused by name.
TEST(AlphabetSearch, UnsoundStartWordsAreRefused) {
  const std::vector<int32_t> complement{3, 2, 1, 0};
  const auto refusal = [&](AlphabetLimits limits) {
    try {
      AlphabetSpace({4, 4, 3}, std::move(limits));
    } catch (const SearchError& e) {
      EXPECT_EQ(e.kind, SearchError::Kind::start_words);
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  // AAAA and AAAC: one apart.
  EXPECT_EQ(refusal({.start_words = {0, 1}}),
            "start words 0 and 1 lie nearer than 3");
  // AACC (5) and GGTT (175, its reverse complement): the mirror's distance.
  EXPECT_EQ(refusal({.start_words = {5, 175}, .mirror_symbols = complement}),
            "start words 5 and 175 lie nearer than 3, or one to the "
            "other's mirror");
  // ACGT is its own reverse complement.
  EXPECT_EQ(refusal({.start_words = {27}, .mirror_symbols = complement}),
            "start word 27 is not in the space");
}

namespace {

int64_t power_of(int64_t q, int32_t n) {
  int64_t value = 1;
  for (int32_t i = 0; i < n; ++i) value *= q;
  return value;
}

// Words within radius r of a word: the sphere-packing bound's ball.
int64_t ball_of(int64_t q, int32_t n, int32_t r) {
  int64_t total = 0;
  int64_t ways = 1;
  for (int32_t i = 0; i <= r; ++i) {
    total += ways;
    ways = ways * (n - i) / (i + 1) * (q - 1);
  }
  return total;
}

}  // namespace

// The published bounds over 3, 4 and 5 symbols hold together: a lower
// bound no higher than the upper, the upper within Singleton's and the
// sphere-packing bound, and cells pinned as the tables print them.
TEST(KnownAlphabetCodes, TableHoldsTogetherAndAsPublished) {
  const KnownCodes& known = KnownCodes::built_in();
  for (const auto& [q, longest] :
       std::vector<std::pair<int32_t, int32_t>>{{3, 16}, {4, 12}, {5, 11}}) {
    for (int32_t n = 1; n <= longest; ++n) {
      for (int32_t d = 0; d <= n + 1; ++d) {
        const auto size = known.alphabet_size_of(q, n, d);
        ASSERT_TRUE(size) << q << " " << n << " " << d;
        EXPECT_LE(size->lower, size->upper);
        if (d >= 1 && d <= n) {
          EXPECT_LE(size->upper, power_of(q, n - d + 1)) << q << n << d;
          EXPECT_LE(size->upper, power_of(q, n) / ball_of(q, n, (d - 1) / 2))
              << q << " " << n << " " << d;
        }
      }
    }
  }
  // Bogdanova, Brouwer, Kapralov and Östergård's table, and the ternary
  // and 5-ary tables as printed.
  EXPECT_EQ(known.alphabet_size_of(4, 6, 3)->lower, 164);
  EXPECT_EQ(known.alphabet_size_of(4, 6, 3)->upper, 176);
  EXPECT_EQ(known.alphabet_size_of(4, 12, 9)->upper, 48);
  EXPECT_EQ(known.alphabet_size_of(3, 6, 3)->lower, 38);
  EXPECT_EQ(known.alphabet_size_of(3, 12, 3)->lower, 19683);
  EXPECT_EQ(known.alphabet_size_of(5, 10, 8)->upper, 50);
  EXPECT_EQ(known.alphabet_size_of(5, 11, 3)->upper, 1085053);
  EXPECT_EQ(known.alphabet_size_of(7, 5, 2)->upper, power_of(7, 4));
  EXPECT_FALSE(known.alphabet_size_of(7, 5, 3));
  EXPECT_FALSE(known.alphabet_size_of(4, 13, 5));
}

// No greedy code over an alphabet is larger than the upper bound.
TEST(KnownAlphabetCodes, NoGreedyCountExceedsTheUpperBound) {
  for (const auto& [q, longest] :
       std::vector<std::pair<int32_t, int32_t>>{{3, 7}, {4, 6}, {5, 5}}) {
    for (int32_t n = 1; n <= longest; ++n) {
      for (int32_t d = 1; d <= n + 1; ++d) {
        const SeedSweep sweep =
            alphabet_seed_sweep(AlphabetSpace({q, n, d}), best_engine());
        EXPECT_LE(sweep.best.member_count,
                  KnownCodes::built_in().alphabet_size_of(q, n, d)->upper)
            << q << " " << n << " " << d;
      }
    }
  }
}

// The local search over an alphabet keeps to the space, the distance and
// the mirror's distance, measured here pair by pair, and never ends below
// the code it starts from; on both ways of visiting the words near a word.
TEST(AlphabetLocalSearch, LargerCodesThatKeepEveryRule) {
  for (const LimitedCase& limited : limited_cases()) {
    for (const int32_t n : {4, 5}) {
      for (const int32_t d : {2, 3}) {
        const AlphabetParams params{limited.symbols, n, d};
        std::optional<AlphabetSpace> space;
        try {
          space.emplace(params, limited.limits);
        } catch (const SearchError&) {
          continue;
        }
        const std::string cell =
            limited.name + " " + cell_name(limited.symbols, n, d);
        const SeedSweep sweep = alphabet_seed_sweep(*space, best_engine());
        std::vector<int32_t> start =
            alphabet_members_from(*space, sweep.best.seed);
        std::sort(start.begin(), start.end());
        const std::vector<int32_t> found = search_alphabet_locally(
            *space, start, {2'000'000, 1, space->space_words()});
        EXPECT_GE(found.size(), start.size()) << cell;
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << cell;
        for (const int32_t start_word : limited.limits.start_words) {
          EXPECT_TRUE(
              std::binary_search(found.begin(), found.end(), start_word))
              << cell;
        }
        for (std::size_t i = 0; i < found.size(); ++i) {
          const std::vector<int32_t> digits = space->digits_of(found[i]);
          if (limited.limits.allows) {
            EXPECT_TRUE(limited.limits.allows(digits)) << cell << found[i];
          }
          for (std::size_t j = i; j < found.size(); ++j) {
            std::vector<int32_t> other = space->digits_of(found[j]);
            int apart = 0;
            for (int32_t k = 0; k < n; ++k) apart += digits[k] != other[k];
            if (i != j) {
              EXPECT_GE(apart, d) << cell;
            }
            if (!limited.limits.mirror_symbols.empty()) {
              std::reverse(other.begin(), other.end());
              int mirrored = 0;
              for (int32_t k = 0; k < n; ++k) {
                mirrored +=
                    digits[k] != limited.limits.mirror_symbols[other[k]];
              }
              EXPECT_GE(mirrored, d) << cell;
            }
          }
        }
      }
    }
  }
}

// A summary that ends at a proven bound, or at the first seed reaching the
// goal where that is enough, answers as the whole sweep does: the largest
// count from its smallest seed, and the first seed reaching the goal.
TEST(AlphabetSearch, SweepsEndedEarlyAnswerAsWholeSweeps) {
  for (const auto& [q, n, d] : std::vector<std::array<int32_t, 3>>{{3, 6, 1},
                                                                   {3, 6, 2},
                                                                   {3, 6, 3},
                                                                   {3, 6, 6},
                                                                   {3, 6, 7},
                                                                   {5, 4, 4},
                                                                   {6, 4, 2},
                                                                   {4, 5, 3},
                                                                   {4, 5, 5}}) {
    const AlphabetSpace space({q, n, d});
    const SeedSweep whole = alphabet_seed_sweep(space, best_engine());
    // The largest count is a bound no code of the space passes.
    const int32_t bound = whole.best.member_count;
    for (const int32_t goal : {bound, bound - 1, 1}) {
      if (goal < 1) continue;  // (0: none sought)
      const auto reaching =
          std::find_if(whole.counts.begin(), whole.counts.end(),
                       [goal](int32_t count) { return count >= goal; });
      for (const SweepAim& aim :
           {SweepAim{.goal = goal, .member_bound = bound},
            SweepAim{.goal = goal, .enough_at_goal = true}}) {
        const SweepSummary summary =
            alphabet_sweep_summary(space, best_engine(), aim);
        EXPECT_EQ(summary.first_reaching,
                  static_cast<int32_t>(reaching - whole.counts.begin()))
            << cell_name(q, n, d) << " goal " << goal;
        if (!aim.enough_at_goal) {
          EXPECT_EQ(summary.best.member_count, bound) << cell_name(q, n, d);
          EXPECT_EQ(summary.best.seed, whole.best.seed) << cell_name(q, n, d);
        }
      }
    }
  }
}
