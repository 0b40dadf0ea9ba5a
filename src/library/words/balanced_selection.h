#pragma once

// K words of a code chosen so that every bit (or, over an alphabet, every
// letter at every position) is used by as nearly the same number of words
// as can be found: in an imaging codebook each bit is one round, and rounds
// should carry equal loads; in a sequencing run each position's letters
// should be read about equally often.

#include <cstdint>
#include <functional>
#include <vector>

struct BitUse {
  int32_t fewest;  // words using the least used bit
  int32_t most;    // words using the most used bit
};

// The least and most of the loads.
BitUse use_range(const std::vector<int32_t>& loads);

// What a word uses, as indexes of loads below `count`: its 1 bits, or its
// letters by position.
struct WordUses {
  int32_t count;
  std::function<void(int32_t word, std::vector<int32_t>& uses)> of;
};

// The 1 bits of words of `size` bits: load i counts bit i (value 2^i).
WordUses bit_uses(int32_t size);

// The letters of words of `length` letters over `symbols` letters: load
// p * symbols + s counts letter s at position p (from the left).
WordUses letter_uses(int32_t symbols, int32_t length);

// How many of the words use each load.
std::vector<int32_t> loads_of(const std::vector<int32_t>& words,
                              const WordUses& uses);

// How many of the words have each bit set: entry i counts bit i.
template <typename Word>
std::vector<int32_t> bit_loads(const std::vector<Word>& words, int32_t size) {
  std::vector<int32_t> loads(static_cast<std::size_t>(size), 0);
  for (const Word word : words) {
    for (int32_t bit = 0; bit < size; ++bit) {
      loads[static_cast<std::size_t>(bit)] +=
          static_cast<int32_t>((word >> bit) & 1U);
    }
  }
  return loads;
}

struct BalancedWords {
  std::vector<int32_t> words;  // ascending
  BitUse use;
};

// K of the members (ascending), the start words always among them: a greedy
// choice by the least used loads, then swaps of one chosen word for another
// while the loads grow more even. The same every run.
BalancedWords balanced_words(const std::vector<int32_t>& members,
                             const std::vector<int32_t>& start_words,
                             std::size_t k, const WordUses& uses);

// K of the members, ascending: the start words (the first K of them), then
// the smallest other members.
std::vector<int32_t> first_words(const std::vector<int32_t>& members,
                                 const std::vector<int32_t>& start_words,
                                 std::size_t k);

// The chosen words, then the code's other members ascending: its spares.
std::vector<int32_t> with_spares(std::vector<int32_t> chosen,
                                 const std::vector<int32_t>& members);
