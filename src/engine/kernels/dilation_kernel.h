#pragma once

// The dilation method: a group of seeds at a time, one bit per seed in a
// vector; its cost grows with the distance. Part of the kernel body
// (kernel_body.h), compiled once per instruction-set path.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/kernels/kernel_set.h"
#include "engine/kernels/lanes.h"

namespace {

constexpr int counter_bits = largest_search_size + 1;  // counts reach 2^24

// How many of the low block_bits bits two codewords of a block differ in.
constexpr int block_bits = 3;
constexpr int32_t block_size = 1 << block_bits;
constexpr auto block_distance = [] {
  std::array<std::array<int, block_size>, block_size> table{};
  for (int i = 0; i < block_size; ++i) {
    for (int e = 0; e < block_size; ++e) {
      table[i][e] = std::popcount(static_cast<unsigned>(i ^ e));
    }
  }
  return table;
}();

// far[tau][x] has bit t set when the low 9 bits of x and t differ in at
// least tau places: the seeds of a group that lie far enough from x once the
// high bits have used up part of the distance.
struct FarMasks {
  static constexpr int thresholds = group_shift + 2;
  Lanes far[thresholds][lanes_per_group];

  FarMasks() {
    for (int tau = 0; tau < thresholds; ++tau) {
      for (int x = 0; x < lanes_per_group; ++x) {
        Lanes v{};
        for (int t = 0; t < lanes_per_group; ++t) {
          if (std::popcount(static_cast<unsigned>(x ^ t)) >= tau) {
            set_bit(&v, t);
          }
        }
        far[tau][x] = v;
      }
    }
  }
};

const FarMasks& far_masks() {
  static const FarMasks masks;
  return masks;
}

// The seeds of a group for which the codewords of the block at start are
// still candidates before the pass starts: those far enough from the
// codeword, and the seed the codeword is itself. Read as each block is
// solved, from far masks that stay in cache, instead of from a whole space
// of candidates written before the pass.
class InitialCandidates {
 public:
  // Lane t stands for the seed group * lanes + t: its code's words lie at
  // `distance` or more from it, and it is a member itself; or for an
  // odd-weight seed one bit longer (SeedLanes), whose words here lie at
  // distance + 1 or more from that index, which is no member.
  InitialCandidates(const FarMasks& masks, int32_t group, SeedLanes lanes,
                    int32_t distance)
      : masks_(masks),
        group_(group),
        seed_is_member_(lanes == SeedLanes::consecutive),
        distance_(seed_is_member_ ? distance : distance + 1) {}

  // A block never straddles two rows of lanes_per_group codewords.
  void of_block(int32_t start, Lanes* out) const {
    const int32_t high = start >> group_shift;
    copy_lanes<block_size>(masks_.far[threshold(high)] + (start & low_bits),
                           out);
    if (seed_is_member_ && high == group_) {
      for (int32_t i = 0; i < block_size; ++i)
        set_bit(out + i, (start + i) & low_bits);
    }
  }

 private:
  static constexpr int32_t low_bits = lanes_per_group - 1;

  // The tau at which a codeword's far mask is read once its high bits (those
  // above a group's lanes) have used up part of the distance to the seeds.
  int threshold(int32_t high) const {
    const int high_distance =
        std::popcount(static_cast<uint32_t>(high ^ group_));
    return std::clamp(distance_ - high_distance, 0, FarMasks::thresholds - 1);
  }

  const FarMasks& masks_;
  int32_t group_;
  bool seed_is_member_;
  int32_t distance_;
};

// Bit-sliced per-seed counters: bit b of every seed's count lives in
// total[b]. A block's eight member sets are summed by a carry-save tree to a
// 4-bit count per seed, which gathers in an 8-bit counter folded into the
// total every 31 blocks: one short addition per block, not one per codeword.
class SeedCounters {
 public:
  void add_block(const Lanes* members) {
    static_assert(block_size == 8);
    const auto [s1, c1] = full_add(members[0], members[1], members[2]);
    const auto [s2, c2] = full_add(members[3], members[4], members[5]);
    const auto [s3, c3] = full_add(members[6], members[7], s1);
    const auto [s4, c4] = full_add(c1, c2, c3);
    // ones: s2 + s3; twos: c4's sum plus that carry; fours: c4's carry plus
    // the twos' carry.
    const Lanes ones = s2 ^ s3;
    const Lanes twos_carry = s2 & s3;
    const Lanes twos = s4 ^ twos_carry;
    const Lanes fours_carry = s4 & twos_carry;
    const Lanes digits[4] = {ones, twos, c4 ^ fours_carry, c4 & fours_carry};
    Lanes carry{};
    for (int b = 0; b < recent_bits; ++b) {
      const Lanes addend = b < 4 ? digits[b] : Lanes{};
      const auto [sum, next] = full_add(recent_[b], addend, carry);
      recent_[b] = sum;
      carry = next;
    }
    if (++pending_ == 31) fold();
  }

  // The counts of the group's seeds first_seed .. seed_end - 1, plus
  // `beside`, at counts[seed - first_seed].
  void store(int32_t group, int32_t first_seed, int32_t seed_end,
             int32_t beside, int32_t* counts) {
    fold();
    for (int t = 0; t < lanes_per_group; ++t) {
      const int32_t seed = (group << group_shift) + t;
      if (seed < first_seed) continue;
      if (seed >= seed_end) break;
      int32_t count = 0;
      for (int b = 0; b < counter_bits; ++b) {
        count |= static_cast<int32_t>((total_[b][t >> 6] >> (t & 63)) & 1) << b;
      }
      counts[seed - first_seed] = count + beside;
    }
  }

 private:
  static constexpr int recent_bits = 8;

  struct SumAndCarry {
    Lanes sum;
    Lanes carry;
  };
  static SumAndCarry full_add(Lanes a, Lanes b, Lanes c) {
    return {a ^ b ^ c, (a & b) | (c & (a ^ b))};
  }

  void fold() {
    Lanes carry{};
    for (int b = 0; b < counter_bits; ++b) {
      const Lanes addend = b < recent_bits ? recent_[b] : Lanes{};
      const auto [sum, next] = full_add(total_[b], addend, carry);
      total_[b] = sum;
      carry = next;
    }
    for (Lanes& bit : recent_) bit = Lanes{};
    pending_ = 0;
  }

  Lanes recent_[recent_bits] = {};
  Lanes total_[counter_bits] = {};
  int pending_ = 0;
};

// Divide and conquer on the codeword bits, a group of seeds at a time. Solving
// the lower half of a block decides all its members; a lower member excludes
// the upper codewords within distance d-2 in the remaining bits, which is the
// radius-(d-2) dilation of the lower member set. Dilations of every radius up
// to d-2 are kept per block and merged level by level:
//   dilate_j(L + U)[low] = dilate_j(L) | dilate_{j-1}(U), and symmetrically.
// dilation[0] holds the members of decided codewords. Needs 2 <= d < size.
class DilationSweep {
 public:
  // `store` holds the arrays, as long as the sweep lives.
  DilationSweep(int32_t size, int32_t distance, const WordClass* classes,
                LaneStore& store)
      : size_(size),
        distance_(distance),
        classes_(classes),
        top_radius_(distance - 2),
        radius_stride_(radius_stride(size)),
        dilation_(store.at_least(lanes_needed(size, distance))) {}

  // The lanes of the arrays of every radius.
  static std::size_t lanes_needed(int32_t size, int32_t distance) {
    return static_cast<std::size_t>(radius_stride(size) * (distance - 1));
  }

  // Writes the counts of the group's seeds first_seed .. seed_end - 1 (by
  // seed index) at counts[seed - first_seed]. Odd-weight seed lanes need a
  // whole space.
  void count_group(int32_t group, SeedLanes lanes, int32_t first_seed,
                   int32_t seed_end, int32_t* counts) {
    const InitialCandidates initial(far_masks(), group, lanes, distance_);
    const int32_t space = int32_t{1} << size_;
    SeedCounters counters;
    for (int32_t start = 0; start < space; start += block_size) {
      solve_small_block(initial, start, counters);
      finish_blocks_ending_at(start + block_size);
    }
    // An odd-weight seed is a member beside the code counted.
    const int32_t beside = lanes == SeedLanes::odd_weight ? 1 : 0;
    counters.store(group, first_seed, seed_end, beside, counts);
  }

 private:
  // The lowest levels work on blocks of block_size codewords held in
  // registers; the sweep runs only for sizes of block_bits and more.
  Lanes* slot(int radius) { return dilation_ + radius * radius_stride_; }

  // The radii's arrays lie one after another in one allocation, each a few
  // lanes longer than a power of two: a merge reads the same position of
  // many arrays and quarters, and at power-of-two strides those would all
  // fall in one cache set.
  static constexpr std::ptrdiff_t stagger = 7;
  static std::ptrdiff_t radius_stride(int32_t size) {
    return (std::ptrdiff_t{1} << size) + stagger;
  }

  // In a constrained search a word outside the space is no candidate, and
  // a start word is a member for every seed from the outset; a seed near a
  // start word is no seed, so its lane does not matter.
  void limit_to_space(int32_t start, Lanes* candidates) const {
    Lanes all{};
    all = ~all;
    for (int32_t i = 0; i < block_size; ++i) {
      if (classes_[start + i] == WordClass::outside) candidates[i] = Lanes{};
      if (classes_[start + i] == WordClass::start) candidates[i] = all;
    }
  }

  // Decides the members of the block at start and stores its dilations.
  // Each decided lower half the block lies in the upper sibling of excludes
  // its dilation first: read here, where the block's candidates are loaded
  // anyway, instead of in a pass over the whole upper half that would store
  // the candidates only for this load to read them again.
  void solve_small_block(const InitialCandidates& initial, int32_t start,
                         SeedCounters& counters) {
    Lanes candidates[block_size];
    initial.of_block(start, candidates);
    if (classes_ != nullptr) limit_to_space(start, candidates);
    Lanes excluded[block_size] = {};
    for (auto levels = static_cast<uint32_t>(start) >> block_bits << block_bits;
         levels != 0; levels &= levels - 1) {
      const int k = std::countr_zero(levels);
      add_lower_sibling(start - (int32_t{1} << k), k, excluded);
    }
    Lanes member[block_size];
    switch (std::min(distance_, block_bits + 1)) {
      case 2:
        decide_block<2>(candidates, excluded, member);
        break;
      case 3:
        decide_block<3>(candidates, excluded, member);
        break;
      default:
        decide_block<block_bits + 1>(candidates, excluded, member);
        break;
    }
    copy_lanes<block_size>(member, slot(0) + start);
    counters.add_block(member);
    const int top = std::min(top_radius_, block_bits);
    const int lowest = std::max(1, lowest_needed_radius(start, block_bits));
    // Radius j is radius j - 1 dilated by one bit.
    Lanes near[block_size];
    copy_lanes<block_size>(member, near);
    for (int j = 1; j <= top; ++j) {
      Lanes wider[block_size];
      for (int i = 0; i < block_size; ++i) {
        wider[i] = near[i];
        for (int b = 0; b < block_bits; ++b) wider[i] |= near[i ^ (1 << b)];
      }
      copy_lanes<block_size>(wider, near);
      if (j >= lowest) copy_lanes<block_size>(near, slot(j) + start);
    }
  }

  // Codeword i of the block is a member for the seeds still holding it as a
  // candidate once the earlier members of the block closer than
  // `closer_than` are excluded (every earlier member, from block_bits + 1).
  template <int closer_than>
  static void decide_block(const Lanes* candidates, const Lanes* excluded,
                           Lanes* member) {
    for_each_constant<block_size>([&](auto i) {
      Lanes c = candidates[i] & ~excluded[i];
      for_each_constant<i>([&](auto earlier) {
        if constexpr (block_distance[i][earlier] < closer_than) {
          c &= ~member[earlier];
        }
      });
      member[i] = c;
    });
  }

  // Blocks of 2^k codewords hold their dilations for k = block_bits,
  // block_bits + 2, ...: each merge joins four blocks into one, with no store
  // of the blocks of two between, so every array is read and written in half
  // as many passes. A block of two quarters that is read is read as the two.
  static bool is_stored_level(int k) { return (k - block_bits) % 2 == 0; }

  // Every block of four stored blocks that ends at `end` is now decided.
  void finish_blocks_ending_at(int32_t end) {
    for (int k = block_bits;
         k + 2 <= size_ && end % (int32_t{1} << (k + 2)) == 0; k += 2) {
      merge_quarters(end - (int32_t{4} << k), int32_t{1} << k, k);
    }
  }

  // Adds the seeds for which the block_size codewords at the same place in
  // the upper sibling of the level-k block at lower lie near a member of the
  // block: within radius min(R, k) in the low k bits. An unstored block's
  // radius j is its same-side quarter's j or its other quarter's j - 1.
  void add_lower_sibling(int32_t lower, int k, Lanes* excluded) {
    const int radius = std::min(top_radius_, k);
    if (is_stored_level(k)) {
      or_block(slot(radius) + lower, excluded);
      return;
    }
    or_block(slot(std::min(radius, k - 1)) + lower, excluded);
    if (radius >= 1) {
      const int32_t other = lower ^ (int32_t{1} << (k - 1));
      or_block(slot(std::min(radius - 1, k - 1)) + other, excluded);
    }
  }

  static void or_block(const Lanes* from, Lanes* into) {
    for_each_constant<block_size>([&](auto i) { into[i] |= from[i]; });
  }

  // The smallest radius anyone will read of the level-k block at start.
  // A block that is the lower half of a larger one is read at its top radius
  // by its upper sibling; each level of merging reads its halves one radius
  // lower than it needs itself. So a four-block merge reads its quarters up
  // to two radii lower, and an unstored lower half, read as its two quarters,
  // reads them at r and r - 1, as its own merge would have. Blocks with no
  // lower-half ancestor are never read.
  int lowest_needed_radius(int32_t start, int k) const {
    const uint32_t lower_half_levels = ~static_cast<uint32_t>(start) &
                                       ((uint32_t{1} << size_) - 1) &
                                       ~((uint32_t{1} << k) - 1);
    if (lower_half_levels == 0) return top_radius_ + 1;
    const int highest = static_cast<int>(std::bit_width(lower_half_levels)) - 1;
    return std::max(0, std::min(top_radius_, highest) - (highest - k));
  }

  // Quarters of 2^k codewords each hold dilations up to radius min(R, k);
  // the block of four holds them up to min(R, k + 2), as far as needed:
  //   dilate_j(block)[quarter a] = OR over quarters b of
  //                                dilate_{j - |a ^ b|}(quarter b),
  // |a ^ b| the number of the two quarter bits a and b differ in, a negative
  // radius standing for nothing. Every radius in one pass over the block,
  // where the radii are few enough for their values to stay in registers.
  void merge_quarters(int32_t start, int32_t quarter, int k) {
    const int top = std::min(top_radius_, k + 2);
    const int lowest = std::max(1, lowest_needed_radius(start, k + 2));
    if (top < lowest) return;
    const auto merge = [&](auto count) {
      if (lowest >= 2) {
        merge_quarter_radii<count, true>(start, quarter, k, lowest);
      } else {
        merge_quarter_radii<count, false>(start, quarter, k, lowest);
      }
    };
    switch (top - lowest + 1) {
      case 1:
        return merge(std::integral_constant<int, 1>{});
      case 2:
        return merge(std::integral_constant<int, 2>{});
      case 3:
        return merge(std::integral_constant<int, 3>{});
      case 4:
        return merge(std::integral_constant<int, 4>{});
      case 5:
        return merge(std::integral_constant<int, 5>{});
      default:
        break;
    }
    // Radii from the top down: radius j reads nothing above j, so the block
    // is merged in place.
    for (int j = top; j >= lowest; --j) {
      for (int32_t i = start; i < start + quarter; ++i) {
        Lanes merged[4] = {};
        for (int a = 0; a < 4; ++a) {
          for (int b = 0; b < 4; ++b) {
            const int radius = j - std::popcount(static_cast<unsigned>(a ^ b));
            if (radius >= 0) {
              merged[a] |= slot(std::min(radius, k))[i + b * quarter];
            }
          }
        }
        for (int a = 0; a < 4; ++a) slot(j)[i + a * quarter] = merged[a];
      }
    }
  }

  // Radii lowest .. lowest + count - 1 merged in one pass, from radii
  // lowest - 2 .. lowest + count - 1 of the quarters (lowest - 2 only where
  // it is a radius, `diagonal`). The block's radius j reads the quarters'
  // radii j - 2 .. j, so the radii go up in turn holding the quarters'
  // values of three radii, which stay in registers where those of every
  // radius would not. The quarters' radius j is read just before the
  // block's radius j is written over it (in place: no other position reads
  // them).
  template <int count, bool diagonal>
  void merge_quarter_radii(int32_t start, int32_t quarter, int k, int lowest) {
    constexpr int inputs = count + 2;
    std::array<const Lanes*, inputs> in{};
    for (int c = diagonal ? 0 : 1; c < inputs; ++c) {
      in[c] = slot(std::min(lowest - 2 + c, k));
    }
    std::array<Lanes*, count> out{};
    for (int c = 0; c < count; ++c) out[c] = slot(lowest + c);
    for (int32_t i = start; i < start + quarter; ++i) {
      // window[w][b]: quarter b's radius lowest - 2 + c + w, for radius
      // lowest + c of the block.
      std::array<std::array<Lanes, 4>, 3> window{};
      for (int w = 0; w < 2; ++w) {
        if (w == 0 && !diagonal) continue;
        for (int b = 0; b < 4; ++b) window[w][b] = in[w][i + b * quarter];
      }
      // Unrolled, so that the window lives in registers.
#pragma GCC unroll 8
      for (int c = 0; c < count; ++c) {
        // Above radius k a quarter's radius is its radius k, held already
        // (and maybe written over as the block's).
        if (lowest + c <= k) {
          for (int b = 0; b < 4; ++b) window[2][b] = in[c + 2][i + b * quarter];
        } else {
          window[2] = window[1];
        }
        for (int a = 0; a < 4; ++a) {
          out[c][i + a * quarter] = window[2][a] | window[1][a ^ 1] |
                                    window[1][a ^ 2] | window[0][a ^ 3];
        }
        window[0] = window[1];
        window[1] = window[2];
      }
    }
  }

  int32_t size_;
  int32_t distance_;
  const WordClass* classes_;
  int top_radius_;
  std::ptrdiff_t radius_stride_;
  Lanes* dilation_;
};

}  // namespace
