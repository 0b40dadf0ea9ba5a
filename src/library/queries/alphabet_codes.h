#pragma once

// Codes over an alphabet of the user's symbols (DNA's ACGT, or 012): the
// largest code of the space and the smallest seed reaching it, or the code
// of one seed, with words written in the alphabet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alphabet_search.h"
#include "engine/engine.h"
#include "library/bounds/best_count.h"
#include "library/bounds/known_codes.h"
#include "library/queries/queries.h"
#include "library/queries/results.h"
#include "library/words/dna_rules.h"

// The alphabet's symbols in their order: 2 to 16 printable ASCII
// characters, none repeated, none of the separators ',' '-' '#'. RuleError
// (Field::alphabet) otherwise.
void check_alphabet(std::string_view symbols);

struct AlphabetCodeQuery {
  std::string alphabet;  // checked by check_alphabet
  int32_t length;
  int32_t distance;
  std::optional<int32_t> seed = std::nullopt;  // a word of the space
  DnaRules dna = {};
  std::vector<int32_t> excluded = {};     // words never in a code
  std::vector<int32_t> start_words = {};  // in the order given
  // The best method: the greedy code, then a local search from it.
  std::optional<BestEffort> best = std::nullopt;
};

// The space of the query: RuleError for an unsound alphabet or DNA rules,
// SearchError for more than 2^24 words or unsound start words.
AlphabetSpace alphabet_space(const AlphabetCodeQuery& query);

// The largest greedy code (or a seed's: SearchError for a seed outside the
// space); with the best method the larger of it and a local search from
// it, checked (BrokenCode if it fails: a bug).
FoundCode find_code(const AlphabetCodeQuery& query, const Engine& engine,
                    const QueryProgress& progress = {});

// K words at the distance: the smallest size (from `shortest` up to the
// engine's limit for the alphabet) at which some seed's code has K members,
// from the smallest such seed: its start words first, then the smallest
// other members, or with `balanced` the K members that use every letter at
// every position most evenly. Throws NoAnswer when no size holds them,
// QueryError for K below 1, and for excluded or start words (numbers of
// words of one size) unless shortest and longest are that size.
struct AlphabetWordsQuery {
  std::string alphabet;
  int32_t count;
  int32_t distance;
  DnaRules dna = {};
  // The best method: at each size where no greedy code holds K words, a
  // local search for them from the largest.
  std::optional<BestEffort> best = std::nullopt;
  // The longest words looked at; none: as long as the engine searches.
  std::optional<int32_t> longest = std::nullopt;
  int32_t shortest = 0;
  std::vector<int32_t> excluded = {};
  std::vector<int32_t> start_words = {};  // in the order given
  bool balanced = false;
};
FoundCode find_words(const AlphabetWordsQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});

// The largest count and its smallest seed for every size and distance.
struct AlphabetTableQuery {
  std::string alphabet;
  int32_t first_size;
  int32_t last_size;
  int32_t first_distance;  // at most table_distances values
  int32_t last_distance;
  DnaRules dna = {};
  std::optional<BestEffort> best = std::nullopt;  // each cell's, as a code's
  bool with_codes = false;                        // each cell keeps its code
};
CodeTable find_table(const AlphabetTableQuery& query, const Engine& engine,
                     const QueryProgress& progress = {});

// A word in the alphabet's symbols, `length` of them.
std::string alphabet_word(int32_t word, std::string_view alphabet,
                          int32_t length);

// The longest size the engine searches with this many symbols, or whose
// space holds at most 2^bits words.
int32_t longest_alphabet_size(int32_t symbols,
                              int32_t bits = largest_search_size);

// The word written as text: its number, or nothing where the text is not
// `length` symbols of the alphabet.
std::optional<int32_t> alphabet_word_number(std::string_view text,
                                            std::string_view alphabet,
                                            int32_t length);
