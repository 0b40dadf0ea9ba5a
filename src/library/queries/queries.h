#pragma once

// The questions every front end asks, each a function that takes a checked
// record, an engine and an optional progress report, and returns a result
// record; nothing here parses or prints.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"
#include "engine/search_space.h"
#include "engine/sweep.h"
#include "library/bounds/best_count.h"
#include "library/bounds/known_codes.h"
#include "library/queries/results.h"
#include "library/words/dna_rules.h"
#include "library/words/errors.h"

// The limits of a space, shared by every size and distance of a query: its
// words are bits, or words over an alphabet of the user's symbols (DNA's
// rules narrowing those of ACGT); some of them excluded, some the start of
// every code. Words are numbers: of their bits, or base q of their letters.
struct SpaceLimits {
  std::vector<int32_t> excluded = {};            // ascending, each word once
  std::optional<int32_t> weight = std::nullopt;  // of words of bits
  std::vector<int32_t> start_words = {};         // in the order given
  // None: bits. Else 2 to 16 symbols in their order (check_alphabet).
  std::optional<std::string> alphabet = std::nullopt;
  DnaRules dna = {};  // with the alphabet ACGT
};

// Words first to last.
struct WordRange {
  int64_t first;
  int64_t last;
};

// The words of the ranges as a set, ascending: repeats and overlaps merged
// before any word is listed, so they cost nothing; words past the largest
// space are in no space and left out.
std::vector<int32_t> words_of_ranges(std::vector<WordRange> ranges);

// The limits from words and ranges of words as given: the excluded words a
// set (repeats and overlaps merged, so they cost nothing; words past the
// largest space are in no space and left out), the start words in order,
// repeats and all (a repeat is nearer than any positive distance, which
// the search reports). Throws QueryError for a negative word or weight, a
// start word past the largest space, or more start words than it holds.
SpaceLimits space_limits(const std::vector<WordRange>& excluded,
                         std::optional<int32_t> weight,
                         const std::vector<WordRange>& start_words);

// The search parameters of one size and distance, the excluded words cut
// to that size's space.
SearchParams params_for(const SpaceLimits& limits, int32_t size,
                        int32_t distance);

// The search a query is about to run, for a progress report: a table's cell
// counts from 1 (0 outside tables).
struct QueryStep {
  int32_t size;
  int32_t distance;
  int64_t cell = 0;
  int64_t cells = 0;
};

// Told as each search of a query begins; returns what that search tells its
// progress to (or nothing).
using QueryProgress = std::function<SweepProgress(const QueryStep&)>;

// A best known size shows beside codes of the plain space, A(n,d), and of a
// space limited to one weight and nothing else, A(n,d,w).
std::optional<KnownSize> best_known(const SearchParams& params);

// The best known size beside a code of the whole space it bounds (of bits
// or letters): raised to the code where the code is larger.
void raise_known_to_code(FoundCode& code);

// The smallest distance between two members of `size` bits; nothing below
// two members.
std::optional<int32_t> actual_minimum_distance(
    const std::vector<int32_t>& members, int32_t size);

// The largest member count of the space's codes and the smallest seed
// reaching it; without a sweep where the code of seed 0 of a whole space
// reaches the proven upper bound A(n,d).
BestCode find_best_count(const SearchSpace& space, const Engine& engine,
                         const QueryProgress& progress = {});

// The member count of the code grown from every seed (0 for a word that is
// no seed), and the best of them.
SeedSweep find_seed_counts(const SearchSpace& space, const Engine& engine,
                           const QueryProgress& progress = {});

// The largest code of the space, or with a seed the code grown from it;
// with `best`, the largest the tool can build: the greedy code, the known
// constructions moved into the space, or a local search from the larger of
// those, never smaller than the greedy code, each checked before it is
// returned (BrokenCode if it fails).
struct CodeQuery {
  int32_t size;  // bits or letters a word
  int32_t distance;
  SpaceLimits limits = {};
  std::optional<int32_t> seed = std::nullopt;
  std::optional<BestEffort> best = std::nullopt;  // not with a seed
};
// (RuleError for both a seed and `best`; SearchError for a space that
// cannot be searched, start words it cannot hold or a seed that is none
// of it.)
FoundCode find_code(const CodeQuery& query, const Engine& engine,
                    const QueryProgress& progress = {});

// K words at the distance: the smallest size (from smallest_size up to
// largest_size, or the longest the engine searches over the alphabet) at
// which some seed's code has K members, from the smallest such seed; the
// start words first, then the smallest of the other members. With `best`,
// the smallest size at which the best method builds K words. `balanced`
// chooses the K words among all the code's members so that every bit (words
// of one weight only), or every letter at every position, is used about
// equally often, and says how evenly. Throws QueryError for a count below
// 1, and over an alphabet for excluded or start words unless the query has
// one size; NoAnswer when no size holds it.
struct WordsQuery {
  int32_t count;
  int32_t distance;
  SpaceLimits limits;
  int32_t largest_size = largest_search_size;
  int32_t smallest_size = 0;
  std::optional<BestEffort> best = std::nullopt;
  bool balanced = false;
};
FoundCode find_words(const WordsQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});

// The largest count and smallest seed for every size and distance; with
// `best`, the best method's count and how it was reached.
struct TableQuery {
  int32_t first_size;  // 0 .. largest_search_size
  int32_t last_size;
  int32_t first_distance;  // at most table_distances values
  int32_t last_distance;
  SpaceLimits limits;
  std::optional<BestEffort> best = std::nullopt;
  bool with_codes = false;  // each cell keeps its code
};
inline constexpr int64_t table_distances = 100;
CodeTable find_table(const TableQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});
