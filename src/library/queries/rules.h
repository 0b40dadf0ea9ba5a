#pragma once

// What a request may be: every rule on the values a front end hands the
// library, stated once. A broken rule raises RuleError, which names the
// value it is about (Field); the command, the dialog, Python and the page
// each say it in their own words (a flag, an argument, a field label).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/search.h"
#include "library/bounds/best_count.h"
#include "library/checks/word_list.h"
#include "library/queries/queries.h"
#include "library/words/errors.h"

// Sizes of a code search: 0 to largest_size.
void check_size(int64_t size, int32_t largest_size = largest_search_size);

// A table's distances: at most table_distances values.
void check_distance_count(int64_t count);

// K words: 1 or more.
void check_word_count(int64_t count);

// Names for K words: one for each, none empty or with a tab or line end,
// no two alike in any case (VHDL's names ignore case). RuleError
// (Field::names) naming the first that is not, or saying how many.
void check_word_names(const std::vector<std::string>& names, int64_t k);

// A plate's wells: 96 or 384.
void check_plate_wells(int64_t wells);

// A weight: 0 or more.
void check_weight(int64_t weight);

// An excluded or start word: 0 or more (Field::excluded_word or
// Field::start_word).
void check_word(int64_t word, Field field);

// A start word: within the largest space.
void check_start_word_fits(int64_t word);

// Start words: no more than the largest space holds.
void check_start_word_count(int64_t count);

// The bits of a checked list's words: 1 to most_word_bits.
void check_word_size(int64_t bits);

// The best method builds a code of its own: no seed goes with it.
void check_method(bool best, bool seed);

// Balanced words are chosen among words of one weight.
void check_balanced(bool balanced, bool weight);

// The readings of a word list, by name, in the order they are offered.
const std::vector<std::pair<std::string_view, WordReading>>& word_readings();
WordReading reading_named(std::string_view name);

// The effort asked for: 0 to most_effort_seconds, and a random seed of 0 to
// 2^31 - 1 (a 32-bit number, as on the command line).
BestEffort best_effort(double seconds, int64_t seed);
