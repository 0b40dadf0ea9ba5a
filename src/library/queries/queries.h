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
#include "library/queries/query_records.h"
#include "library/queries/results.h"
#include "library/words/dna_rules.h"
#include "library/words/errors.h"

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

// A best known size shows beside codes of the plain space, A(n,d), and of a
// space limited to one weight and nothing else, A(n,d,w).
std::optional<KnownSize> best_known(const SearchParams& params);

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

// What a CodeQuery, a WordsQuery and a TableQuery ask (query_records.h),
// of bits or over the limits' alphabet.
FoundCode find_code(const CodeQuery& query, const Engine& engine,
                    const QueryProgress& progress = {});
FoundCode find_words(const WordsQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});
CodeTable find_table(const TableQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});
