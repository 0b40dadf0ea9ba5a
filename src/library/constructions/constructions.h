#pragma once

// Codes built by known recipes rather than searched for: the
// Nordstrom-Robinson code, conference-matrix codes, Best's and Julin's
// codes, (u | u+v) of two codes, and every code derived from those by
// puncturing, shortening and extending by a parity bit. At many lengths and
// distances they hold far more words than any greedy pass.

#include <cstdint>
#include <string>
#include <vector>

// A word is `size` bits; coordinate 0 is its leftmost (highest) bit.
struct BuiltCode {
  int32_t size;
  int32_t distance;                // its actual minimum distance
  std::vector<int32_t> words;      // ascending
  std::string base;                // the code the recipe starts from
  std::vector<std::string> steps;  // what was done to it, in order

  // "the Nordstrom-Robinson code (16 bits, 256 words, distance 6),
  // punctured, shortened twice".
  std::string recipe() const;
};

class Constructions {
 public:
  // Every code the recipes and their derivations reach, built once.
  static const Constructions& built_in();

  // The codes of at most `size` bits keeping `distance` or more (shorter
  // ones padded with leading zeros), largest first; for distances below 3
  // none (the greedy pass reaches the most there).
  std::vector<BuiltCode> codes_for(int32_t size, int32_t distance) const;

  // Every code kept: the largest built for each length and distance.
  const std::vector<BuiltCode>& codes() const { return codes_; }

 private:
  std::vector<BuiltCode> codes_;
};

// The smallest distance between two of the words (size + 1 below two).
int32_t minimum_distance_of(const std::vector<int32_t>& words, int32_t size);
