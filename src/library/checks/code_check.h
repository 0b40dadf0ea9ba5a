#pragma once

// What a list of codewords is worth as a code: the distance it keeps, the
// errors it detects and corrects, its duplicates and distributions, and
// whether it is linear.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/pair_scan.h"
#include "library/bounds/known_codes.h"
#include "library/checks/word_list.h"
#include "library/words/balanced_selection.h"

// How many too-close pairs (and duplicate words, and places of each) are
// listed by name.
inline constexpr std::size_t listed_pairs = 20;

// Lists of longer words than the pair histogram can count from the words'
// counts have every pair counted by distance up to this many words; longer
// lists count only their near pairs (see PairStats::counted_below).
inline constexpr std::size_t most_words_counted_by_pairs = 100000;

// A word that stands more than once in a list.
struct DuplicateWord {
  std::vector<int64_t> indices;  // where it stands first: listed_pairs at most
  uint64_t count;                // how often it stands
};

struct CodeCheck {
  const WordList* list;
  PairStats pairs;  // every pair's distance; pairs nearer than required
  std::vector<uint64_t> weight_histogram;  // words by number of ones
  // The first words that stand more than once (by where they first stand),
  // listed_pairs at most, and how many such words there are in all.
  std::vector<DuplicateWord> duplicates;
  uint64_t duplicate_words;
  bool contains_zero;
  std::optional<int32_t> dimension;  // for a linear code
  // A(n,d) at the list's size and minimum distance, where one is known.
  std::optional<KnownSize> best_known;
  // For a list of words of one weight: how many words use the least and
  // most used bit, and A(n,d,w).
  std::optional<BitUse> bit_use;
  std::optional<KnownSize> best_known_of_weight;
  std::optional<int32_t> required_distance;
  uint64_t too_close_count;  // pairs nearer than the required distance
};

// The distances of a list's pairs: every pair's, or for a list longer than
// most_words_counted_by_pairs of words longer than most_counted_bits, only
// the near pairs' unless `every_pair_counted`. A long list tells `progress`
// the share of its pairs done.
PairStats pair_stats(const WordList& whole, int32_t close_below,
                     const Engine& engine, const PairProgress& progress,
                     bool every_pair_counted);

// The pair statistics of `words` whose histogram is known (from the words'
// counts): the closest pair and the first pairs nearer than close_below
// from the first rows.
PairStats pairs_beside_histogram(const std::vector<uint64_t>& words,
                                 std::vector<uint64_t> histogram,
                                 int32_t close_below, const Engine& engine);

// Checks the list; a long one tells `progress` the share of its pairs done.
CodeCheck check_code(const WordList& list,
                     std::optional<int32_t> required_distance,
                     const Engine& engine, const PairProgress& progress = {});

// The fewest and most ones of a word of the list (0 and 0 for no words).
std::pair<int32_t, int32_t> weight_range(const CodeCheck& check);

// The smallest distance between two words; nothing for a single word.
std::optional<int32_t> minimum_distance(const CodeCheck& check);

// The bit errors a code of this minimum distance detects, and corrects.
int32_t detected_errors(int32_t minimum_distance);
int32_t corrected_errors(int32_t minimum_distance);

// Distances from this one on were not counted (pairs too many to count
// them all); past the list's size when every distance was.
int32_t distances_counted_below(const CodeCheck& check);

// False when a required distance is not kept.
bool keeps_required_distance(const CodeCheck& check);

// The distance the best known sizes beside a check are for: the required
// distance where one is asked, else the list's own minimum distance.
std::optional<int32_t> bound_distance(const CodeCheck& check);
