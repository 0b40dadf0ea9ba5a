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
// and a member clears its neighbourhood with a precomputed mask (or word by
// word, where a neighbourhood is a few words in a large space). Translating
// a mask by x (XOR) permutes its 64-bit words by x >> 6 and the bits inside a
// word by x & 63, so one mask per low six bits suffices; the word permutation
// is a permutation of 512-bit chunks plus one lane shuffle. Needs d >= 1.
class ScanSweep {
 public:
  ScanSweep(int32_t size, int32_t distance, const WordClass* classes)
      : distance_(distance),
        space_(int32_t{1} << size),
        chunks_(std::max<int32_t>(1, space_ / lanes_per_group)),
        candidates_(make_lane_array(static_cast<std::size_t>(chunks_))) {
    if (classes != nullptr) {
      allowed_ = make_lane_array(static_cast<std::size_t>(chunks_));
      starts_ = make_lane_array(static_cast<std::size_t>(chunks_));
      for (int32_t x = 0; x < space_; ++x) {
        if (classes[x] == WordClass::allowed) set_bit(allowed_.get(), x);
        if (classes[x] == WordClass::start) set_bit(starts_.get(), x);
      }
    }
    const std::vector<uint8_t> weight = weight_of_every_word();
    far_ = far_masks_at(distance, weight);
    // Where few words lie near a codeword (distance 2 or 3 on many bits), a
    // member clears its near words one by one while that costs less than
    // masking the chunks ahead: codes of millions of members, each clearing
    // a few dozen words.
    const auto near_count = static_cast<std::size_t>(
        std::count_if(weight.begin(), weight.end(),
                      [distance](uint8_t ones) { return ones < distance; }));
    if (near_count * near_word_cost < static_cast<std::size_t>(chunks_)) {
      for (int32_t x = 0; x < space_; ++x) {
        if (weight[x] < distance) near_.push_back(x);
      }
    }
  }

  // The size of the code grown from seed. A code that has member_bound
  // members (where it is not 0) takes no more: the bound holds for every
  // code of this length and distance, so the rest of the pass would add
  // nothing, and ending it changes no count.
  int32_t count_from(int32_t seed, int32_t member_bound) {
    // (A limited space's pass starts from its start words: no states kept.)
    if (allowed_) return count_whole_pass(seed, member_bound);
    return count_sharing_prefix({seed, far_.get(), distance_, true},
                                member_bound);
  }

  // The size of the code grown from the odd-weight seed one bit longer, at
  // one more distance, that `index` stands for (SeedLanes::odd_weight): the
  // seed and the code grown here, with no seed, from the words at
  // distance + 1 or more from index. A whole space only.
  int32_t count_of_odd_weight_seed(int32_t index, int32_t member_bound) {
    if (!far_beyond_)
      far_beyond_ = far_masks_at(distance_ + 1, weight_of_every_word());
    // The seed is one of the bound's members (a bound is 2 or more).
    return 1 + count_sharing_prefix(
                   {index, far_beyond_.get(), distance_ + 1, false},
                   member_bound > 0 ? member_bound - 1 : 0);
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
    return pass(0, 0, on_member, member_bound);
  }

 private:
  // The pass over the candidates from 64-bit word w on, with `members`
  // members taken before it; returns the members in all.
  template <typename OnMember>
  int32_t pass(int32_t w, int32_t members, OnMember on_member,
               int32_t member_bound) {
    Lanes* candidates = candidates_.get();
    const int32_t words = std::max<int32_t>(1, space_ / 64);
    while (w < words) {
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
      const int32_t chunk = w / words_per_lanes;
      if (!near_.empty() && near_.size() * near_word_cost <
                                static_cast<std::size_t>(chunks_ - chunk)) {
        for (const int32_t offset : near_) {
          clear_bit(candidates, member ^ offset);
        }
      } else {
        for_far_chunks(member, chunk, [candidates](int32_t u, Lanes far) {
          candidates[u] &= far;
        });
      }
    }
    return members;
  }

  // A code's start: a centre whose words lie at `distance` or more from it,
  // read from the masks at that distance (rows), itself a member or not.
  struct Centre {
    int32_t word;
    const Lanes* rows;
    int32_t distance;
    bool is_member;
  };

  // The size of the code grown from the centre, starting where it leaves
  // the seedless code (below).
  int32_t count_sharing_prefix(const Centre& centre, int32_t member_bound) {
    if (!prefix_) record_prefix();
    // The seedless code's members up to the first one near the centre, or
    // the last recorded, are the centre's code's too.
    const auto recorded = static_cast<int32_t>(prefix_members_.size());
    int32_t shared = 0;
    while (shared < recorded &&
           std::popcount(static_cast<uint32_t>(
               prefix_members_[shared] ^ centre.word)) >= centre.distance) {
      ++shared;
    }
    if (shared == recorded && !prefix_complete_) --shared;
    if (member_bound > 0 && shared >= member_bound) return member_bound;
    if (shared == recorded) return shared;  // the very same code
    // Before the first member every word is a candidate.
    const int32_t from = shared == 0 ? 0 : prefix_members_[shared];
    Lanes* candidates = candidates_.get();
    if (shared == 0) {
      for_far_chunks(
          centre.rows, centre.word, 0,
          [candidates](int32_t u, Lanes far) { candidates[u] = far; });
    } else {
      const Lanes* state =
          prefix_.get() + static_cast<std::ptrdiff_t>(shared) * chunks_;
      for_far_chunks(centre.rows, centre.word, from / lanes_per_group,
                     [candidates, state](int32_t u, Lanes far) {
                       candidates[u] = state[u] & far;
                     });
    }
    if (centre.is_member && centre.word >= from) {
      set_bit(candidates, centre.word);
    }
    return pass(
        from / 64, shared, [](int32_t) {}, member_bound);
  }

  // Word x's number of ones, by table: not every path has a popcount
  // instruction.
  std::vector<uint8_t> weight_of_every_word() const {
    std::vector<uint8_t> weight(static_cast<std::size_t>(space_), 0);
    for (int32_t x = 1; x < space_; ++x) {
      weight[x] = static_cast<uint8_t>(weight[x >> 1] + (x & 1));
    }
    return weight;
  }

  // The 64 masks of the words at `distance` or more from a centre of each
  // low six bits: the one of centre 0, word by word, then each other
  // centre's words by moving bit b to bit b ^ centre.
  LaneArray far_masks_at(int32_t distance,
                         const std::vector<uint8_t>& weight) const {
    LaneArray masks =
        make_lane_array(std::size_t{64} * static_cast<std::size_t>(chunks_));
    Lanes* const centre_zero = masks.get();
    for (int32_t x = 0; x < space_; ++x) {
      if (weight[x] >= distance) set_bit(centre_zero, x);
    }
    const int32_t words = std::max<int32_t>(1, space_ / 64);
    for (int32_t centre = 1; centre < 64; ++centre) {
      Lanes* mask = masks.get() + static_cast<std::ptrdiff_t>(centre) * chunks_;
      for (int32_t w = 0; w < words; ++w) {
        word(mask, w) = xor_bit_positions(word(centre_zero, w), centre);
      }
    }
    return masks;
  }

  int32_t count_whole_pass(int32_t seed, int32_t member_bound) {
    return grow_from(
        seed, [](int32_t) {}, member_bound);
  }

  // Every seed's pass starts like the pass with no seed (the code grown
  // from word 0 alone), and keeps its members up to the first one, L_i,
  // that lies nearer than d to the seed: a word below L_i that is a member
  // of that code is far from the seed, and one that is not lies near one
  // of its earlier members, which the seed's pass took too. The seed
  // itself, if below L_i, is one of those members (else an earlier member
  // near it would come before L_i). So the seed's pass may start at L_i
  // with i members and the candidates the seedless pass had when it found
  // L_i (none below it), less those near the seed, plus the seed; as well
  // at any earlier member of that code. Where no member is near the seed,
  // the seed is a member and the two codes are one. The same holds for a
  // pass from the words at any distance D or more from a centre that is no
  // member (an odd-weight seed's, SeedLanes): L_i is then the first member
  // nearer than D to the centre, and nothing is added. The states are
  // recorded for the first members, at most prefix_states and as many as
  // prefix_bytes hold: a member lies near a seed about as often as a word
  // lies within d - 1 of another (a tenth of the words at 16/6), so few
  // seeds share more.
  static constexpr int32_t prefix_states = 64;
  static constexpr std::size_t prefix_bytes = std::size_t{4} << 20;

  void record_prefix() {
    const std::size_t state_bytes =
        static_cast<std::size_t>(chunks_) * sizeof(Lanes);
    const auto most = static_cast<int32_t>(
        std::clamp<std::size_t>(prefix_bytes / state_bytes, 1, prefix_states));
    // A first pass counts the states to keep, so that small codes keep
    // little; a second records them.
    const int32_t members = count_whole_pass(-1, most);
    prefix_complete_ = members < most;
    prefix_ = make_lane_array(static_cast<std::size_t>(members) *
                              static_cast<std::size_t>(chunks_));
    prefix_members_.clear();
    grow_from(
        -1,
        [this](int32_t member) {
          std::copy_n(candidates_.get(), chunks_,
                      prefix_.get() +
                          static_cast<std::ptrdiff_t>(prefix_members_.size()) *
                              chunks_);
          prefix_members_.push_back(member);
        },
        members);
  }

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
    for_far_chunks(far_.get(), centre, from, f);
  }

  // The same from the masks of another distance.
  template <typename F>
  void for_far_chunks(const Lanes* rows, int32_t centre, int32_t from,
                      F f) const {
    const Lanes* mask =
        rows + static_cast<std::ptrdiff_t>(centre & 63) * chunks_;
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

  // Clearing one word costs about as much as this many chunk operations.
  static constexpr std::size_t near_word_cost = 2;

  int32_t distance_;
  int32_t space_;
  int32_t chunks_;
  LaneArray far_;
  // The masks at distance + 1, for odd-weight seeds, once one is counted.
  LaneArray far_beyond_;
  LaneArray candidates_;
  LaneArray allowed_;  // constrained searches only
  LaneArray starts_;
  // The words nearer than d to word 0, where they are few.
  std::vector<int32_t> near_;
  // The seedless pass's first members and its candidates as it found each;
  // complete where that code has no more members.
  LaneArray prefix_;
  std::vector<int32_t> prefix_members_;
  bool prefix_complete_ = false;
};

void grow_members(int32_t size, int32_t distance, const WordClass* classes,
                  int32_t seed, std::vector<int32_t>& members) {
  ScanSweep(size, distance, classes)
      .grow_from(seed,
                 [&members](int32_t member) { members.push_back(member); });
}

}  // namespace
