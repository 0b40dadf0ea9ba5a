#pragma once

// What a search is asked and what it answers. Every search takes its
// parameters as a record and returns its results: nothing is shared between
// searches, so any number may run at once.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The engine's: 2^24 codewords and seeds.
inline constexpr int32_t largest_search_size = 24;

// The codeword space is every word of `size` bits (0 to 24) that is not
// excluded and, with a weight, has that many ones; a code keeps `distance`
// or more between its members (any value: 1 or less excludes nothing).
//
// The code grown from a seed is the start words, the seed, then one
// ascending pass over the space adding each word at `distance` or more from
// every member so far. Seeds are the words of the space in ascending order;
// a seed nearer than `distance` to a start word is skipped. Start words must
// lie in the space and keep the distance from each other.
struct SearchParams {
  int32_t size;
  int32_t distance;
  // Words of any value; those past the space are ignored.
  std::vector<int32_t> excluded = {};
  std::optional<int32_t> weight = std::nullopt;
  std::vector<int32_t> start_words = {};

  // Whether the space or the codes are limited at all.
  bool constrained() const {
    return !excluded.empty() || weight.has_value() || !start_words.empty();
  }
};

// Number of codewords of the space: 2^size.
inline int32_t space_size(const SearchParams& params) {
  return int32_t{1} << params.size;
}

// A search that cannot run as asked; the message is one line, fit to show
// a user as it is. (Short memory is std::bad_alloc.)
struct SearchError : std::invalid_argument {
  enum class Kind {
    size,         // outside 0..largest_search_size
    start_words,  // one outside the space, or two nearer than the distance
    seed,         // no seed of the space
  };
  SearchError(Kind kind, const std::string& message)
      : std::invalid_argument(message), kind(kind) {}
  Kind kind;
};

// The largest code found and the smallest seed whose greedy code reaches
// it. Without a seed (none of the space fits beside the start words) the
// code is the start words grown by the pass alone.
struct BestCode {
  int32_t member_count;
  std::optional<int32_t> seed;
};

// The member count of the code grown from every seed (0 for a word that is
// no seed), and the best of them.
struct SeedSweep {
  std::vector<int32_t> counts;
  BestCode best;
};

// The largest count and the first seed that has it; no seed when no count
// is above 0.
BestCode best_of(const std::vector<int32_t>& counts);

// Which words of the space may join a code, and which start every code.
enum class WordClass : uint8_t { outside, allowed, start };

// dilation: a group of seeds at a time, cost grows with the distance;
// scan: one seed at a time, cost grows with the size of the codes.
enum class SweepMethod { dilation, scan };
