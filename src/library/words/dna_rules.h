#pragma once

// The rules labs put on DNA barcodes, for words over A, C, G and T: a
// window of G and C letters, no long run of one letter, and no member close
// to the reverse complement (A<->T, C<->G, order reversed) of a member.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alphabet_search.h"

// G and C letters in a word: low to high, as counts or as percentages of
// its length.
struct GcWindow {
  int32_t low;
  int32_t high;
  bool percent = false;
};

struct DnaRules {
  std::optional<GcWindow> gc = std::nullopt;
  std::optional<int32_t> max_run = std::nullopt;  // letters in a row
  bool reverse_complement = false;

  bool any() const { return gc || max_run || reverse_complement; }
};

// Whether the alphabet is A, C, G and T, in any order.
bool is_dna_alphabet(std::string_view alphabet);

// RuleError: DNA rules with another alphabet (Field::dna_rule); a GC
// window whose low end is above its high end, below 0, above 100 percent
// or above `longest` letters (Field::gc); a longest run below 1
// (Field::max_run).
void check_dna_rules(std::string_view alphabet, const DnaRules& rules,
                     int32_t longest);

// The G and C counts the window allows in words of `length` letters: the
// counts as given, percentages rounded inward.
struct GcCounts {
  int32_t low;
  int32_t high;
};
GcCounts gc_counts(const GcWindow& window, int32_t length);

// Throws RuleError (gc) where a window of shares holds no count of G and C
// at the length ("10-20%" of 4 letters: 1 to 0).
void check_gc_window_holds(const DnaRules& rules, int32_t length);

// Where each letter's complement (A<->T, C<->G) stands in the alphabet,
// by the letter's own place: the reverse complement's symbol map.
std::vector<int32_t> complement_symbols(std::string_view alphabet);

// The rules as the engine's limits of a space of `length` letters.
AlphabetLimits dna_limits(const std::string& alphabet, const DnaRules& rules,
                          int32_t length);
