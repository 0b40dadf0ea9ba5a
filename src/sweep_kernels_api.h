#pragma once

#include <cstdint>
#include <vector>

#include "code_search.h"

// Seeds a kernel handles at once: one bit each in a 512-bit word.
inline constexpr int32_t seeds_per_group = 512;

// A share of the fast sweep: seed groups first_group, first_group + step, ...
// below group_end, each group holding seeds_per_group consecutive seeds.
struct KernelJob {
  int32_t size;
  int32_t distance;
  int32_t first_group;
  int32_t group_end;
  int32_t group_step;
  SweepMethod method;
};

// Fill counts[seed] for every seed of the job's groups. Both need
// 2 <= distance < size; the AVX-512 one needs a CPU that has it.
void count_groups_portable(const KernelJob& job, int32_t* counts);
void count_groups_avx512(const KernelJob& job, int32_t* counts);

// Append the members of the code grown from seed, ascending. Need
// 1 <= distance.
void grow_members_portable(int32_t size, int32_t distance, int32_t seed,
                           std::vector<int32_t>& members);
void grow_members_avx512(int32_t size, int32_t distance, int32_t seed,
                         std::vector<int32_t>& members);

// The kernels built for one instruction set.
struct SweepKernels {
  void (*count_groups)(const KernelJob& job, int32_t* counts);
  void (*grow_members)(int32_t size, int32_t distance, int32_t seed,
                       std::vector<int32_t>& members);
};
