#pragma once

// Kernels of the fast sweep. This one body of code is compiled once per
// instruction-set path: the translation unit defines SWEEP_LANE_BITS (its
// vector width) and includes this file, and everything here is private to
// that unit (anonymous namespace), so one build's routine can never be
// linked in place of another's. The unit exports make_kernel_set().

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "kernel_set.h"
#include "pair_kernels.h"

#if !defined(SWEEP_LANE_BITS)
#error "define SWEEP_LANE_BITS (128, 256 or 512) before including this file"
#endif

// Lanes travel by value between routines of this file only, so the ABI note
// compilers give for vectors wider than the build's registers does not
// matter here.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// One bit per seed of a group of consecutive seeds.
typedef uint64_t Lanes __attribute__((vector_size(SWEEP_LANE_BITS / 8)));
constexpr int lanes_per_group = SWEEP_LANE_BITS;
constexpr int group_shift = std::countr_zero(unsigned{lanes_per_group});
constexpr int words_per_lanes = lanes_per_group / 64;
constexpr int counter_bits = largest_search_size + 1;  // counts reach 2^20
static_assert(lanes_per_group == 128 || lanes_per_group == 256 ||
              lanes_per_group == 512);
static_assert(sizeof(Lanes) * 8 == lanes_per_group);

// The extensions this build was compiled with, read from the compiler's own
// macros, so that the run-time check can never miss a flag the build used.
constexpr CpuFeatures features_of_this_build() {
  CpuFeatures features = 0;
#if defined(__SSE2__)
  features |= feature_bit(CpuFeature::sse2);
#endif
#if defined(__SSE3__)
  features |= feature_bit(CpuFeature::sse3);
#endif
#if defined(__SSSE3__)
  features |= feature_bit(CpuFeature::ssse3);
#endif
#if defined(__SSE4_1__)
  features |= feature_bit(CpuFeature::sse4_1);
#endif
#if defined(__SSE4_2__)
  features |= feature_bit(CpuFeature::sse4_2);
#endif
#if defined(__POPCNT__)
  features |= feature_bit(CpuFeature::popcnt);
#endif
#if defined(__AVX__)
  features |= feature_bit(CpuFeature::avx);
#endif
#if defined(__AVX2__)
  features |= feature_bit(CpuFeature::avx2);
#endif
#if defined(__FMA__)
  features |= feature_bit(CpuFeature::fma);
#endif
#if defined(__BMI__)
  features |= feature_bit(CpuFeature::bmi1);
#endif
#if defined(__BMI2__)
  features |= feature_bit(CpuFeature::bmi2);
#endif
#if defined(__LZCNT__)
  features |= feature_bit(CpuFeature::lzcnt);
#endif
#if defined(__F16C__)
  features |= feature_bit(CpuFeature::f16c);
#endif
#if defined(__MOVBE__)
  features |= feature_bit(CpuFeature::movbe);
#endif
#if defined(__AVX512F__)
  features |= feature_bit(CpuFeature::avx512f);
#endif
#if defined(__AVX512DQ__)
  features |= feature_bit(CpuFeature::avx512dq);
#endif
#if defined(__AVX512CD__)
  features |= feature_bit(CpuFeature::avx512cd);
#endif
#if defined(__AVX512BW__)
  features |= feature_bit(CpuFeature::avx512bw);
#endif
#if defined(__AVX512VL__)
  features |= feature_bit(CpuFeature::avx512vl);
#endif
#if defined(__AVX512VPOPCNTDQ__)
  features |= feature_bit(CpuFeature::avx512vpopcntdq);
#endif
  return features;
}

// A zeroed array of Lanes, aligned as the vector type needs.
// (std::vector<Lanes> would drop the vector type's alignment when allocating
// but not when freeing.)
struct FreeLanes {
  void operator()(Lanes* p) const { std::free(p); }
};
using LaneArray = std::unique_ptr<Lanes[], FreeLanes>;

// Arrays of megabytes are filled afresh by every sweep: on Linux they ask
// for huge pages, which turn thousands of page faults into a few.
constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;

LaneArray make_lane_array(std::size_t count) {
  const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(Lanes);
  const bool huge = bytes >= huge_page_bytes;
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t alignment = huge ? huge_page_bytes : alignof(Lanes);
  const std::size_t padded = (bytes + alignment - 1) / alignment * alignment;
  void* memory = std::aligned_alloc(alignment, padded);
  if (memory == nullptr) throw std::bad_alloc();
#if defined(__linux__)
  if (huge) (void)madvise(memory, padded, MADV_HUGEPAGE);
#endif
  std::memset(memory, 0, bytes);
  return LaneArray(static_cast<Lanes*>(memory));
}

// Word i of the result is word i ^ C of v: translating a bit string by an
// XOR of C * 64 bits moves whole words. The order is a constant, so it is
// one shuffle instruction on every path.
template <int C, std::size_t... I>
Lanes swap_words(Lanes v, std::index_sequence<I...>) {
  return __builtin_shufflevector(v, v, static_cast<int>(I ^ C)...);
}

template <int C>
Lanes swap_words(Lanes v) {
  return swap_words<C>(v, std::make_index_sequence<words_per_lanes>{});
}

// Calls f(std::integral_constant<int, c>) for a run-time c below
// words_per_lanes, so that f can use c as a constant.
template <typename F, int... C>
void with_constant(int c, F f, std::integer_sequence<int, C...>) {
  (void)((c == C ? (f(std::integral_constant<int, C>{}), true) : false) || ...);
}

template <typename F>
void with_constant(int c, F f) {
  with_constant(c, f, std::make_integer_sequence<int, words_per_lanes>{});
}

// Bit b of the result is bit b ^ c of x (c < 64): swapping neighbouring
// runs of 2^k bits for every bit k of c.
inline uint64_t xor_bit_positions(uint64_t x, int c) {
  constexpr uint64_t low_runs[6] = {0x5555555555555555, 0x3333333333333333,
                                    0x0f0f0f0f0f0f0f0f, 0x00ff00ff00ff00ff,
                                    0x0000ffff0000ffff, 0x00000000ffffffff};
  for (int k = 0; k < 6; ++k) {
    if ((c >> k) & 1) {
      const int run = 1 << k;
      x = ((x & low_runs[k]) << run) | ((x >> run) & low_runs[k]);
    }
  }
  return x;
}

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

// Word w of an array of Lanes read as one long bit string.
uint64_t& word(Lanes* chunks, int32_t w) {
  return reinterpret_cast<uint64_t*>(chunks)[w];
}

void set_bit(Lanes* chunks, int32_t bit) {
  word(chunks, bit >> 6) |= uint64_t{1} << (bit & 63);
}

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

// Fills candidates[x] for every codeword x of the space: the seeds of the
// group for which x is still a candidate before the pass starts, those at
// distance >= d from x, and the seed x itself. The codewords sharing their
// high bits form a row whose far seeds depend only on the low bits, once the
// high bits have used up part of the distance: a row of far masks.
void fill_initial_candidates(const FarMasks& masks, int32_t group,
                             int32_t distance, int32_t space,
                             Lanes* candidates) {
  const int32_t row_length = std::min(space, lanes_per_group);
  for (int32_t high = 0; high * row_length < space; ++high) {
    const int high_distance =
        std::popcount(static_cast<uint32_t>(high ^ group));
    const int tau =
        std::clamp(distance - high_distance, 0, FarMasks::thresholds - 1);
    Lanes* row = candidates + static_cast<std::ptrdiff_t>(high) * row_length;
    std::copy_n(masks.far[tau], row_length, row);
    if (high == group) {
      for (int32_t low = 0; low < row_length; ++low) set_bit(row + low, low);
    }
  }
}

// Bit-sliced per-seed counters: bit b of every seed's count lives in
// total[b]. Members gather first in a 4-bit counter, which is folded into
// the total every 15 codewords, so most additions ripple through 4 bits only.
class SeedCounters {
 public:
  void add(Lanes members) {
    for (Lanes& bit : recent_) {
      const Lanes carry = bit & members;
      bit ^= members;
      members = carry;
    }
    if (++pending_ == 15) fold();
  }

  void store(int32_t group, int32_t space, int32_t* counts) {
    fold();
    for (int t = 0; t < lanes_per_group; ++t) {
      const int32_t seed = (group << group_shift) + t;
      if (seed >= space) break;
      int32_t count = 0;
      for (int b = 0; b < counter_bits; ++b) {
        count |= static_cast<int32_t>((total_[b][t >> 6] >> (t & 63)) & 1) << b;
      }
      counts[seed] = count;
    }
  }

 private:
  static constexpr int recent_bits = 4;

  void fold() {
    Lanes carry{};
    for (int b = 0; b < counter_bits; ++b) {
      const Lanes addend = b < recent_bits ? recent_[b] : Lanes{};
      const Lanes sum = total_[b] ^ addend ^ carry;
      carry = (total_[b] & addend) | (carry & (total_[b] ^ addend));
      total_[b] = sum;
    }
    for (Lanes& bit : recent_) bit = Lanes{};
    pending_ = 0;
  }

  Lanes recent_[recent_bits] = {};
  Lanes total_[counter_bits] = {};
  int pending_ = 0;
};

// Divide and conquer on the codeword bits, 512 seeds at a time. Solving the
// lower half of a block decides all its members; a lower member excludes the
// upper codewords within distance d-2 in the remaining bits, which is the
// radius-(d-2) dilation of the lower member set. Dilations of every radius up
// to d-2 are kept per block and merged level by level:
//   dilate_j(L + U)[low] = dilate_j(L) | dilate_{j-1}(U), and symmetrically.
// dilation[0] holds the candidates of undecided codewords and the members of
// decided ones. Needs 2 <= d < size.
class DilationSweep {
 public:
  DilationSweep(int32_t size, int32_t distance, const WordClass* classes)
      : size_(size),
        distance_(distance),
        classes_(classes),
        top_radius_(distance - 2),
        dilation_(static_cast<std::size_t>(top_radius_ + 1)) {
    for (LaneArray& radius : dilation_) {
      radius = make_lane_array(std::size_t{1} << size);
    }
  }

  void count_group(int32_t group, int32_t* counts) {
    const FarMasks& masks = far_masks();
    const int32_t space = int32_t{1} << size_;
    Lanes* const members = dilation_[0].get();
    fill_initial_candidates(masks, group, distance_, space, members);
    if (classes_ != nullptr) limit_to_space(space, members);
    SeedCounters counters;
    for (int32_t start = 0; start < space; start += block_size) {
      solve_small_block(start, counters);
      finish_blocks_ending_at(start + block_size);
    }
    counters.store(group, space, counts);
  }

 private:
  // The lowest levels work on blocks of block_size codewords held in
  // registers; the sweep runs only for sizes of block_bits and more.
  Lanes* slot(int radius) { return dilation_[radius].get(); }

  // In a constrained search a word outside the space is no candidate, and
  // a start word is a member for every seed from the outset; a seed near a
  // start word is no seed, so its lane does not matter.
  void limit_to_space(int32_t space, Lanes* candidates) const {
    Lanes all{};
    all = ~all;
    for (int32_t x = 0; x < space; ++x) {
      if (classes_[x] == WordClass::outside) candidates[x] = Lanes{};
      if (classes_[x] == WordClass::start) candidates[x] = all;
    }
  }

  // Decides the members of the block at start and stores its dilations.
  void solve_small_block(int32_t start, SeedCounters& counters) {
    Lanes* candidates = slot(0) + start;
    Lanes member[block_size];
    for (int i = 0; i < block_size; ++i) {
      Lanes c = candidates[i];
      for (int earlier = 0; earlier < i; ++earlier) {
        if (block_distance[i][earlier] < distance_) {
          c &= ~member[earlier];
        }
      }
      member[i] = c;
      candidates[i] = c;
      counters.add(c);
    }
    const int top = std::min(top_radius_, block_bits);
    const int lowest = std::max(1, lowest_needed_radius(start, block_bits));
    if (top < lowest) return;
    for (int j = lowest; j <= top; ++j) {
      Lanes* dilated = slot(j) + start;
      for (int i = 0; i < block_size; ++i) {
        Lanes near{};
        for (int e = 0; e < block_size; ++e) {
          if (block_distance[i][e] <= j) {
            near |= member[e];
          }
        }
        dilated[i] = near;
      }
    }
  }

  // Every block of 2^k codewords that ends at `end` is now decided.
  void finish_blocks_ending_at(int32_t end) {
    for (int k = block_bits; k < size_ && end % (int32_t{1} << k) == 0; ++k) {
      const int32_t half = int32_t{1} << k;
      const int32_t start = end - half;
      if (((start >> k) & 1) == 0) {
        exclude_from_upper_half(start, half, std::min(top_radius_, k));
        return;
      }
      merge_halves(start - half, half, k);
    }
  }

  void exclude_from_upper_half(int32_t start, int32_t half, int radius) {
    const Lanes* near = slot(radius) + start;
    Lanes* upper = slot(0) + start + half;
    for (int32_t i = 0; i < half; ++i) upper[i] &= ~near[i];
  }

  // The smallest radius anyone will read of the level-k block at start.
  // A block that is the lower half of a larger one is read at its top radius
  // by the exclusion; each merge reads its halves one radius lower than it
  // needs itself. Blocks with no lower-half ancestor are never read.
  int lowest_needed_radius(int32_t start, int k) const {
    const uint32_t lower_half_levels = ~static_cast<uint32_t>(start) &
                                       ((uint32_t{1} << size_) - 1) &
                                       ~((uint32_t{1} << k) - 1);
    if (lower_half_levels == 0) return top_radius_ + 1;
    const int highest = static_cast<int>(std::bit_width(lower_half_levels)) - 1;
    return std::max(0, std::min(top_radius_, highest) - (highest - k));
  }

  // Halves of 2^k codewords each hold dilations up to radius min(R, k);
  // the merged block holds them up to min(R, k + 1), as far as needed.
  void merge_halves(int32_t start, int32_t half, int k) {
    const int top = std::min(top_radius_, k + 1);
    const int lowest = std::max(1, lowest_needed_radius(start, k + 1));
    for (int j = top; j >= lowest; --j) {
      const Lanes* same = slot(std::min(j, k));
      const Lanes* smaller = slot(std::min(j - 1, k));
      Lanes* out = slot(j);
      for (int32_t i = start; i < start + half; ++i) {
        const Lanes low = same[i] | smaller[i + half];
        const Lanes high = same[i + half] | smaller[i];
        out[i] = low;
        out[i + half] = high;
      }
    }
  }

  int32_t size_;
  int32_t distance_;
  const WordClass* classes_;
  int top_radius_;
  std::vector<LaneArray> dilation_;
};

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

  int32_t count_from(int32_t seed) {
    return grow_from(seed, [](int32_t) {});
  }

  // Calls on_member with every member of the code grown from seed (from
  // the start words alone for a negative seed), in ascending order, and
  // returns how many there are.
  template <typename OnMember>
  int32_t grow_from(int32_t seed, OnMember on_member) {
    Lanes* candidates = candidates_.get();
    if (seed >= 0) {
      with_constant(word_swap_of(seed), [&](auto swap) {
        for (int32_t u = 0; u < chunks_; ++u) {
          candidates[u] = far_chunk<swap>(seed, u);
        }
      });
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
        continue;
      }
      const int32_t member = w * 64 + std::countr_zero(bits);
      on_member(member);
      ++members;
      // Only what lies ahead of the pass matters; the member clears itself.
      with_constant(word_swap_of(member), [&](auto swap) {
        for (int32_t u = w / words_per_lanes; u < chunks_; ++u) {
          candidates[u] &= far_chunk<swap>(member, u);
        }
      });
    }
    return members;
  }

 private:
  // Translating by centre moves 64-bit words by centre >> 6: chunks by the
  // part above the words of a chunk, words inside a chunk by the rest.
  static int word_swap_of(int32_t centre) {
    return (centre >> 6) % words_per_lanes;
  }

  // Chunk u of the codewords at distance >= d from centre.
  template <int Swap>
  Lanes far_chunk(int32_t centre, int32_t u) const {
    const Lanes* mask =
        far_.get() + static_cast<std::ptrdiff_t>(centre & 63) * chunks_;
    return swap_words<Swap>(mask[u ^ ((centre >> 6) / words_per_lanes)]);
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

// Groups are handed out one at a time from a shared counter, so a worker
// that finishes early takes more; each group writes only its own seeds'
// counts, so the result never depends on who took what.
template <typename CountGroup>
void take_groups(const KernelJob& job, CountGroup count_group) {
  for (int32_t g = job.next_group->fetch_add(1); g < job.group_end;
       g = job.next_group->fetch_add(1)) {
    count_group(g);
    job.finished_groups->fetch_add(1);
    if (job.after_group != nullptr) (*job.after_group)();
  }
}

// Seeds not wanted keep their counts, and a group without any wanted is
// not swept at all.
bool is_wanted(const KernelJob& job, int32_t seed) {
  return job.wanted == nullptr || job.wanted[seed] != 0;
}

void count_groups(const KernelJob& job, int32_t* counts) {
  const int32_t space = int32_t{1} << job.size;
  const auto seeds_of = [&](int32_t g) {
    return std::pair{g * lanes_per_group,
                     std::min(space, (g + 1) * lanes_per_group)};
  };
  if (job.method == SweepMethod::scan) {
    ScanSweep sweep(job.size, job.distance, job.classes);
    take_groups(job, [&](int32_t g) {
      const auto [first, end] = seeds_of(g);
      for (int32_t seed = first; seed < end; ++seed) {
        if (is_wanted(job, seed)) counts[seed] = sweep.count_from(seed);
      }
    });
    return;
  }
  DilationSweep sweep(job.size, job.distance, job.classes);
  take_groups(job, [&](int32_t g) {
    const auto [first, end] = seeds_of(g);
    for (int32_t seed = first; seed < end; ++seed) {
      if (is_wanted(job, seed)) {
        sweep.count_group(g, counts);
        return;
      }
    }
  });
}

KernelSet make_kernel_set() {
  return {lanes_per_group, features_of_this_build(), count_groups, grow_members,
          scan_pair_rows};
}

}  // namespace
