#pragma once

// The x86 instruction-set extensions a kernel build may be compiled with,
// and which of them this CPU (and its operating system) can run.

#include <cstdint>
#include <string>

enum class CpuFeature : uint32_t {
  sse2,
  sse3,
  ssse3,
  sse4_1,
  sse4_2,
  popcnt,
  avx,
  avx2,
  fma,
  bmi1,
  bmi2,
  lzcnt,
  f16c,
  movbe,
  avx512f,
  avx512dq,
  avx512cd,
  avx512bw,
  avx512vl,
  avx512vpopcntdq,
  count_  // not a feature: the number of them
};

// A set of features, one bit each.
using CpuFeatures = uint32_t;

constexpr CpuFeatures feature_bit(CpuFeature feature) {
  return CpuFeatures{1} << static_cast<uint32_t>(feature);
}
static_assert(static_cast<uint32_t>(CpuFeature::count_) <= 32);

// What this CPU runs: the CPUID flags, less the vector registers the
// operating system does not save. Empty on other architectures.
CpuFeatures detect_cpu_features();

// Names of the features in `features`, separated by spaces.
std::string feature_names(CpuFeatures features);
