#pragma once

// The vector type of a kernel build and what every kernel does with it:
// aligned arrays, word shuffles, bit moves. Part of the kernel body
// (kernel_body.h), compiled once per instruction-set path: the translation
// unit defines SWEEP_LANE_BITS (its vector width), and everything here is
// private to that unit (anonymous namespace), so one build's routine can
// never be linked in place of another's.

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__AVX__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "engine/cpu_features.h"
#include "engine/search.h"

#if !defined(SWEEP_LANE_BITS)
#error "define SWEEP_LANE_BITS (128, 256 or 512) before including this file"
#endif

// Lanes travel by value between routines of the kernel body only, so the
// ABI note compilers give for vectors wider than the build's registers does
// not matter here.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// One bit per seed of a group of consecutive seeds.
typedef uint64_t Lanes __attribute__((vector_size(SWEEP_LANE_BITS / 8)));
constexpr int lanes_per_group = SWEEP_LANE_BITS;
constexpr int group_shift = std::countr_zero(unsigned{lanes_per_group});
constexpr int words_per_lanes = lanes_per_group / 64;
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

// An array kept for the next sweep that needs one of about its size: a
// fresh one costs the kernel's zeroing of every page at first touch, a tenth
// of a dilation's cycle at size 16. Kept where at most twice the size
// needed, so a kept array never holds more than two fresh ones would.
class LaneStore {
 public:
  // Whether the array kept serves a need of `count` lanes.
  bool fits(std::size_t count) const {
    return count <= count_ && count_ <= 2 * count;
  }

  // At least `count` lanes, holding anything.
  Lanes* at_least(std::size_t count) {
    if (!fits(count)) {
      // The old array goes first, and holds nothing if the new one fails.
      lanes_.reset();
      count_ = 0;
      lanes_ = make_lane_array(count);
      count_ = count;
    }
    return lanes_.get();
  }

 private:
  LaneArray lanes_;
  std::size_t count_ = 0;
};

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

// The same for a run-time c below N.
template <int N, typename F>
void with_constant_below(int c, F f) {
  with_constant(c, f, std::make_integer_sequence<int, N>{});
}

// Calls f(std::integral_constant<int, c>) for every c below N, in order.
template <int N, typename F>
void for_each_constant(F f) {
  [&]<int... C>(std::integer_sequence<int, C...>) {
    (f(std::integral_constant<int, C>{}), ...);
  }
  (std::make_integer_sequence<int, N>{});
}

// Copies N vectors one vector at a time. A compiler may copy an array of
// them as bytes, in pieces narrower than a vector, and a vector load of the
// copy then waits until those pieces are written.
template <int N>
void copy_lanes(const Lanes* from, Lanes* to) {
  for_each_constant<N>([&](auto i) { to[i] = from[i]; });
}

// Whether no bit of v is set: one test instruction where the path has it.
inline bool is_zero(Lanes v) {
#if SWEEP_LANE_BITS == 512 && defined(__AVX512F__)
  return _mm512_test_epi64_mask(reinterpret_cast<__m512i>(v),
                                reinterpret_cast<__m512i>(v)) == 0;
#elif SWEEP_LANE_BITS == 256 && defined(__AVX__)
  return _mm256_testz_si256(reinterpret_cast<__m256i>(v),
                            reinterpret_cast<__m256i>(v)) != 0;
#else
  uint64_t any = 0;
  for (int i = 0; i < words_per_lanes; ++i) any |= v[i];
  return any == 0;
#endif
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

// Word w of an array of Lanes read as one long bit string.
uint64_t& word(Lanes* chunks, int32_t w) {
  return reinterpret_cast<uint64_t*>(chunks)[w];
}

void set_bit(Lanes* chunks, int32_t bit) {
  word(chunks, bit >> 6) |= uint64_t{1} << (bit & 63);
}

void clear_bit(Lanes* chunks, int32_t bit) {
  word(chunks, bit >> 6) &= ~(uint64_t{1} << (bit & 63));
}

}  // namespace
