#pragma once

// Distances between every pair of a list of words, for checking a code.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/pair_stats.h"

// Told now and then, on the caller's thread, what share of the pairs is
// done (0 to 1). A callback that throws stops the scan (no worker takes
// more), which then throws its exception.
using PairProgress = std::function<void(double)>;

// Every pair of `words`, on the engine's path and workers. Pairs nearer
// than close_below are listed, up to close_limit of them.
PairStats scan_pairs(const std::vector<uint64_t>& words, int32_t close_below,
                     std::size_t close_limit, const Engine& engine,
                     const PairProgress& progress = {});

// Every pair (i, j), i <= j, of a word and a partner of the same length
// (such as the words' reverse complements): the closest pair as scan_pairs
// finds it, and the histogram of those pairs.
PairStats scan_partner_pairs(const std::vector<uint64_t>& words,
                             const std::vector<uint64_t>& partners,
                             const Engine& engine,
                             const PairProgress& progress = {});

// The pairs of the first rows, in order, until `enough` holds for what was
// found so far (or every row is done): the closest pair and the listed
// pairs are then those of the whole list, as far as `enough` asks for
// them; the histogram covers the rows scanned only.
// (Against partners, as scan_partner_pairs measures them.)
PairStats scan_pairs_until(const std::vector<uint64_t>& words,
                           int32_t close_below, std::size_t close_limit,
                           const Engine& engine,
                           const std::function<bool(const PairStats&)>& enough,
                           const std::vector<uint64_t>* partners = nullptr);

// The Walsh-Hadamard transform of `values` (a power of two of them), in
// place: values[u] becomes the sum over x of (-1)^(u.x) values[x].
void walsh_hadamard_transform(std::vector<int64_t>& values);

// Words of at most this many bits have their pair histogram counted from
// the number of times each word stands, not pair by pair.
inline constexpr int32_t most_counted_bits = 22;

// How many pairs of `words` (of `size` bits, at most most_counted_bits) lie
// at each distance, from each word's count by a Walsh-Hadamard transform:
// about 2^size * size steps however long the list. The same histogram as
// scan_pairs.
std::vector<uint64_t> pair_histogram_by_counts(
    const std::vector<uint64_t>& words, int32_t size);

// Words of `letters` letters of `letter_bits` bits each (at most
// most_counted_bits in all; lists below 2^31 words) by the transform of their
// counts: how many of their pairs lie at each distance counted in letters (two
// letters apart where any of their bits differ), as pair_histogram_by_counts
// counts bits, about 2^size * size steps however long the list.
class LetterCounts {
 public:
  LetterCounts(const std::vector<uint64_t>& words, int32_t letters,
               int32_t letter_bits);
  // The pairs of two places in the list.
  std::vector<uint64_t> pair_histogram() const;
  // The ordered pairs of a word of this list and one of the other's (of
  // the same letters).
  std::vector<uint64_t> cross_histogram(const LetterCounts& other) const;

 private:
  std::vector<uint64_t> ordered_with(const std::vector<int32_t>& other) const;

  int32_t letters_;
  int32_t letter_bits_;
  std::size_t words_;
  // (No value passes the list's length: 32 bits hold lists below 2^31.)
  std::vector<int32_t> transform_;
};
