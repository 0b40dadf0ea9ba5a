#pragma once

// The pair-scan kernel, compiled once per instruction-set path beside the
// sweep kernels (included by the same translation units, in the same
// anonymous namespace).

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/kernels/kernel_set.h"

namespace {

// Bits set in x. Without a popcount instruction (baseline x86-64) the
// compiler would call a library routine; the bit-slicing sum is faster.
inline int weight_of(uint64_t x) {
#if defined(__x86_64__) && !defined(__POPCNT__)
  x = x - ((x >> 1) & 0x5555555555555555);
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#else
  return std::popcount(x);
#endif
}

// Notes one pair in the order pairs are met: the smallest distance so far,
// and the pairs nearer than the limit.
void note_pair(const PairRows& rows, int64_t i, int64_t j, int distance,
               PairStats& stats) {
  if (!stats.closest || distance < stats.closest->distance) {
    stats.closest = WordPair{i, j, distance};
  }
  if (distance < rows.close_below && stats.close.size() < rows.close_limit) {
    stats.close.push_back({i, j, distance});
  }
}

// Rows first_row..end_row-1: every pair (i, j) with i in that range, j > i
// (j >= i against partners).
// Four histograms, one per j mod 4, so that neighbouring pairs at the same
// distance do not wait on each other's increment; the rare pair that may be
// the closest or too close takes the slow path.
void scan_pair_rows(const PairRows& rows, PairStats& stats) {
  constexpr int ways = 4;
  uint64_t histograms[ways][most_word_bits + 1] = {};
  const uint64_t* words = rows.words;
  const uint64_t* others = rows.partners != nullptr ? rows.partners : words;
  const int64_t first_other = rows.partners != nullptr ? 0 : 1;
  int notable_below =
      std::max(rows.close_below,
               stats.closest ? stats.closest->distance : most_word_bits + 1);
  for (int64_t i = rows.first_row; i < rows.end_row; ++i) {
    const uint64_t word = words[i];
    int64_t j = i + first_other;
    for (; j + ways <= rows.count; j += ways) {
      int distance[ways];
      for (int k = 0; k < ways; ++k) {
        distance[k] = weight_of(word ^ others[j + k]);
        ++histograms[k][distance[k]];
      }
      const int nearest = std::min(std::min(distance[0], distance[1]),
                                   std::min(distance[2], distance[3]));
      if (nearest < notable_below) {
        for (int k = 0; k < ways; ++k)
          note_pair(rows, i, j + k, distance[k], stats);
        notable_below = std::max(rows.close_below, stats.closest->distance);
      }
    }
    for (; j < rows.count; ++j) {
      const int distance = weight_of(word ^ others[j]);
      ++histograms[0][distance];
      if (distance < notable_below) {
        note_pair(rows, i, j, distance, stats);
        notable_below = std::max(rows.close_below, stats.closest->distance);
      }
    }
  }
  for (const auto& histogram : histograms) {
    for (int d = 0; d <= most_word_bits; ++d)
      stats.histogram[d] += histogram[d];
  }
}

}  // namespace
