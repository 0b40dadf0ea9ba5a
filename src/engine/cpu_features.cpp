/*
 * Collects CPU features into a bit set from a table of CPUID flag positions, then strikes out the
 * vector extensions whose register state the operating system has not enabled in XCR0. The same
 * bit numbers index a name table that turns a set into text. Nothing is cached, so each detection
 * runs CPUID again.
 */
#include "engine/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// Indexed by CpuFeature value, so the order must match the enum; the assertion below compares only
// the lengths and would pass with two names swapped.
constexpr const char* feature_name[] = {
    "sse2",     "sse3",     "ssse3",    "sse4.1",   "sse4.2",
    "popcnt",   "avx",      "avx2",     "fma",      "bmi1",
    "bmi2",     "lzcnt",    "f16c",     "movbe",    "avx512f",
    "avx512dq", "avx512cd", "avx512bw", "avx512vl", "avx512vpopcntdq"};
static_assert(std::size(feature_name) ==
              static_cast<std::size_t>(CpuFeature::count_));

#if defined(__x86_64__) || defined(__i386__)

struct CpuidFlag {
  CpuFeature feature;
  unsigned leaf;
  unsigned subleaf;
  // The order follows regs in detect_cpu_features, less eax: ecx is 1 here and is read from regs[1
  // + 1].
  enum Register { ebx, ecx, edx } reg;
  unsigned bit;
};

// Where CPUID reports each feature (Intel SDM vol. 2A, CPUID).
constexpr CpuidFlag cpuid_flags[] = {
    {CpuFeature::sse2, 1, 0, CpuidFlag::edx, 26},
    {CpuFeature::sse3, 1, 0, CpuidFlag::ecx, 0},
    {CpuFeature::ssse3, 1, 0, CpuidFlag::ecx, 9},
    {CpuFeature::fma, 1, 0, CpuidFlag::ecx, 12},
    {CpuFeature::sse4_1, 1, 0, CpuidFlag::ecx, 19},
    {CpuFeature::sse4_2, 1, 0, CpuidFlag::ecx, 20},
    {CpuFeature::movbe, 1, 0, CpuidFlag::ecx, 22},
    {CpuFeature::popcnt, 1, 0, CpuidFlag::ecx, 23},
    {CpuFeature::avx, 1, 0, CpuidFlag::ecx, 28},
    {CpuFeature::f16c, 1, 0, CpuidFlag::ecx, 29},
    {CpuFeature::bmi1, 7, 0, CpuidFlag::ebx, 3},
    {CpuFeature::avx2, 7, 0, CpuidFlag::ebx, 5},
    {CpuFeature::bmi2, 7, 0, CpuidFlag::ebx, 8},
    {CpuFeature::avx512f, 7, 0, CpuidFlag::ebx, 16},
    {CpuFeature::avx512dq, 7, 0, CpuidFlag::ebx, 17},
    {CpuFeature::avx512cd, 7, 0, CpuidFlag::ebx, 28},
    {CpuFeature::avx512bw, 7, 0, CpuidFlag::ebx, 30},
    {CpuFeature::avx512vl, 7, 0, CpuidFlag::ebx, 31},
    {CpuFeature::avx512vpopcntdq, 7, 0, CpuidFlag::ecx, 14},
    {CpuFeature::lzcnt, 0x80000001, 0, CpuidFlag::ecx, 5},
};

// Withdrawn together when the AVX state is not saved; an extension missing from these sets stays
// reported whatever the system saves.
constexpr CpuFeatures avx_features =
    feature_bit(CpuFeature::avx) | feature_bit(CpuFeature::avx2) |
    feature_bit(CpuFeature::fma) | feature_bit(CpuFeature::f16c);
constexpr CpuFeatures avx512_features =
    feature_bit(CpuFeature::avx512f) | feature_bit(CpuFeature::avx512dq) |
    feature_bit(CpuFeature::avx512cd) | feature_bit(CpuFeature::avx512bw) |
    feature_bit(CpuFeature::avx512vl) |
    feature_bit(CpuFeature::avx512vpopcntdq);

// XCR0 bits: SSE and AVX register state; opmask and both ZMM halves.
constexpr uint64_t avx_state = 0x6;
// Includes the bits of avx_state, so a system that fails the AVX test loses AVX-512 too.
constexpr uint64_t avx512_state = 0xe6;

uint64_t saved_register_state() {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return 0;
  const bool os_saves_state = (ecx & (1u << 27)) != 0;  // OSXSAVE
  // xgetbv is an invalid instruction while OSXSAVE is clear, so this return must come first; zero
  // then fails both state tests.
  if (!os_saves_state) return 0;
  uint32_t low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (uint64_t{high} << 32) | low;
}

#endif

}  // namespace

CpuFeatures detect_cpu_features() {
  CpuFeatures features = 0;
#if defined(__x86_64__) || defined(__i386__)
  for (const CpuidFlag& flag : cpuid_flags) {
    uint32_t regs[4] = {};  // eax, ebx, ecx, edx
    if (__get_cpuid_count(flag.leaf, flag.subleaf, &regs[0], &regs[1], &regs[2],
                          &regs[3]) == 0) {
      continue;  // the CPU has no such leaf
    }
    const uint32_t value = regs[1 + flag.reg];
    if ((value >> flag.bit) & 1u) features |= feature_bit(flag.feature);
  }
  // A feature the CPU has is usable only if the system saves its registers.
  const uint64_t state = saved_register_state();
  // Every bit of the mask must be set: a state of 0x2 leaves 0x2 of 0x6, nonzero but not enough.
  if ((state & avx_state) != avx_state) features &= ~avx_features;
  if ((state & avx512_state) != avx512_state) features &= ~avx512_features;
#endif
  return features;
}

std::string feature_names(CpuFeatures features) {
  std::string names;
  // Names come out in enum order; bits from count_ up are ignored, and an empty set gives an empty
  // string.
  for (uint32_t i = 0; i < static_cast<uint32_t>(CpuFeature::count_); ++i) {
    if ((features >> i) & 1u) {
      if (!names.empty()) names += ' ';
      names += feature_name[i];
    }
  }
  return names;
}
