#pragma once

// The scan method: one seed at a time, a member clearing its neighbourhood
// from a bitset of candidates; its cost grows with the size of the codes.
// Part of the kernel body (kernel_body.h), compiled once per
// instruction-set path.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/kernels/lanes.h"

namespace {

// One seed at a time, for large distances where codes are small: the
// candidates are a bitset of the space, the next member is the lowest set bit,
// and a member clears its neighbourhood with a precomputed mask. Translating
// a mask by x (XOR) permutes its 64-bit words by x >> 6 and the bits inside a
// word by x & 63, so one mask per low six bits suffices; the word permutation
// is a permutation of 512-bit chunks plus one lane shuffle. Needs d >= 1.
class ScanSweep {
 public:
  ScanSweep(int32_t size, int32_t distance, const WordClass* classes)
      : space_(int32_t{1} << size),
        chunks_(std::max<int32_t>(1, space_ / lanes_per_group)),
        far_(make_lane_array(std::size_t{64} *
                             static_cast<std::size_t>(chunks_))),
        candidates_(make_lane_array(static_cast<std::size_t>(chunks_))) {
    if (classes != nullptr) {
      allowed_ = make_lane_array(static_cast<std::size_t>(chunks_));
      starts_ = make_lane_array(static_cast<std::size_t>(chunks_));
      for (int32_t x = 0; x < space_; ++x) {
        if (classes[x] == WordClass::allowed) set_bit(allowed_.get(), x);
        if (classes[x] == WordClass::start) set_bit(starts_.get(), x);
      }
    }
    // The mask of centre 0, word by word, then each other centre's words by
    // moving bit b to bit b ^ centre. Weights by table: not every path has a
    // popcount instruction.
    std::vector<uint8_t> weight(static_cast<std::size_t>(space_), 0);
    for (int32_t x = 1; x < space_; ++x) {
      weight[x] = static_cast<uint8_t>(weight[x >> 1] + (x & 1));
    }
    Lanes* const centre_zero = far_.get();
    for (int32_t x = 0; x < space_; ++x) {
      if (weight[x] >= distance) set_bit(centre_zero, x);
    }
    const int32_t words = std::max<int32_t>(1, space_ / 64);
    for (int32_t centre = 1; centre < 64; ++centre) {
      Lanes* mask = far_.get() + static_cast<std::ptrdiff_t>(centre) * chunks_;
      for (int32_t w = 0; w < words; ++w) {
        word(mask, w) = xor_bit_positions(word(centre_zero, w), centre);
      }
    }
  }

  // The size of the code grown from seed. A code that has member_bound
  // members (where it is not 0) takes no more: the bound holds for every
  // code of this length and distance, so the rest of the pass would add
  // nothing, and ending it changes no count.
  int32_t count_from(int32_t seed, int32_t member_bound) {
    return grow_from(
        seed, [](int32_t) {}, member_bound);
  }

  // Calls on_member with every member of the code grown from seed (from
  // the start words alone for a negative seed), in ascending order, and
  // returns how many there are; ends at member_bound members (0: none).
  template <typename OnMember>
  int32_t grow_from(int32_t seed, OnMember on_member,
                    int32_t member_bound = 0) {
    Lanes* candidates = candidates_.get();
    if (seed >= 0) {
      for_far_chunks(
          seed, 0, [candidates](int32_t u, Lanes far) { candidates[u] = far; });
    } else {
      std::fill_n(candidates, chunks_, Lanes{});
      for (int32_t x = 0; x < space_; ++x) set_bit(candidates, x);
    }
    // In a constrained search only the space's words far from the start
    // words are candidates, and the start words are members already.
    if (allowed_) {
      for (int32_t u = 0; u < chunks_; ++u) {
        candidates[u] = (candidates[u] & allowed_[u]) | starts_[u];
      }
    }
    // The seed is not far from itself, yet it is a member from the outset.
    if (seed >= 0) set_bit(candidates, seed);
    const int32_t words = std::max<int32_t>(1, space_ / 64);
    int32_t members = 0;
    for (int32_t w = 0; w < words;) {
      const uint64_t bits = word(candidates, w);
      if (bits == 0) {
        ++w;
        // Most of the pass crosses empty chunks: a chunk at a time.
        while (w % words_per_lanes == 0 && w < words &&
               is_zero(candidates[w / words_per_lanes])) {
          w += words_per_lanes;
        }
        continue;
      }
      const int32_t member = w * 64 + std::countr_zero(bits);
      on_member(member);
      if (++members == member_bound) break;
      // Only what lies ahead of the pass matters; the member clears itself.
      for_far_chunks(
          member, w / words_per_lanes,
          [candidates](int32_t u, Lanes far) { candidates[u] &= far; });
    }
    return members;
  }

 private:
  // Translating by centre moves 64-bit words by centre >> 6: chunks by the
  // part above the words of a chunk, words inside a chunk by the rest.
  static int word_swap_of(int32_t centre) {
    return (centre >> 6) % words_per_lanes;
  }

  // Calls f(u, chunk u of the codewords at distance >= d from centre) for
  // every chunk u from `from` on, ascending. Chunk u is chunk u ^ x of the
  // mask of centre's low six bits, x = centre >> 6 over the words of a
  // chunk, its words swapped: in aligned blocks of eight chunks, the block
  // of u ^ x in the order x's low three bits give. With that order and the
  // swap as constants, a block is eight loads at fixed offsets, no index
  // arithmetic.
  template <typename F>
  void for_far_chunks(int32_t centre, int32_t from, F f) const {
    const Lanes* mask =
        far_.get() + static_cast<std::ptrdiff_t>(centre & 63) * chunks_;
    const int32_t x = (centre >> 6) / words_per_lanes;
    with_constant(word_swap_of(centre), [&](auto swap) {
      // (A space of fewer than eight chunks has no whole block.)
      int32_t u = from;
      for (; u < chunks_ && (u % 8 != 0 || chunks_ < 8); ++u) {
        f(u, swap_words<swap>(mask[u ^ x]));
      }
      if (u >= chunks_) return;
      with_constant_below<8>(x % 8, [&](auto order) {
        for (; u < chunks_; u += 8) {
          const Lanes* block = mask + ((u ^ x) & ~7);
          for_each_constant<8>(
              [&](auto j) { f(u + j, swap_words<swap>(block[j ^ order])); });
        }
      });
    });
  }

  int32_t space_;
  int32_t chunks_;
  LaneArray far_;
  LaneArray candidates_;
  LaneArray allowed_;  // constrained searches only
  LaneArray starts_;
};

void grow_members(int32_t size, int32_t distance, const WordClass* classes,
                  int32_t seed, std::vector<int32_t>& members) {
  ScanSweep(size, distance, classes)
      .grow_from(seed,
                 [&members](int32_t member) { members.push_back(member); });
}

}  // namespace
