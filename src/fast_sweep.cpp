#include <algorithm>
#include <thread>
#include <vector>

#include "code_search.h"
#include "codeword_tables.h"
#include "sweep_kernels_api.h"

namespace {

void fill_counts(int32_t count) {
  std::fill(member_count, member_count + codeword_count(), count);
}

SweepKernels kernels_for(VectorPath path) {
  if (path == VectorPath::avx512) {
    return {count_groups_avx512, grow_members_avx512};
  }
  return {count_groups_portable, grow_members_portable};
}

// Seed groups are independent: interleave them over the cores. Every group
// writes its own seeds' counts, so the result does not depend on timing.
void count_all_groups(SweepKernels kernels, SweepMethod method) {
  const int32_t groups =
      std::max<int32_t>(1, codeword_count() / seeds_per_group);
  const int32_t workers = std::clamp<int32_t>(
      static_cast<int32_t>(std::thread::hardware_concurrency()), 1, groups);
  std::vector<std::thread> helpers;
  for (int32_t w = 1; w < workers; ++w) {
    helpers.emplace_back(
        kernels.count_groups,
        KernelJob{codeword_size, min_distance, w, groups, workers, method},
        member_count);
  }
  kernels.count_groups(
      KernelJob{codeword_size, min_distance, 0, groups, workers, method},
      member_count);
  for (std::thread& helper : helpers) helper.join();
}

VectorPath best_path() {
  return avx512_available() ? VectorPath::avx512 : VectorPath::portable;
}

}  // namespace

bool avx512_available() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx512f") != 0;
#else
  return false;
#endif
}

SearchResult sweep_seeds_fast(VectorPath path, SweepMethod method) {
  // These distances settle every seed alike: nothing is excluded, only the
  // complement stays far enough, or nothing does.
  if (min_distance <= 1) {
    fill_counts(codeword_count());
  } else if (min_distance > codeword_size) {
    fill_counts(1);
  } else if (min_distance == codeword_size) {
    fill_counts(2);
  } else {
    count_all_groups(kernels_for(path), method);
  }
  return best_of_counts();
}

// Measured with sweep-bench: below distance 6 the codes are large and the
// scan's work per member dominates; from 6 on the dilation's radii do.
SweepMethod quickest_method(int32_t distance) {
  return distance >= 6 ? SweepMethod::scan : SweepMethod::dilation;
}

SearchResult sweep_seeds_fast() {
  return sweep_seeds_fast(best_path(), quickest_method(min_distance));
}

std::vector<int32_t> members_from(int32_t seed, VectorPath path) {
  // Below distance 1 nothing is excluded, exactly as at distance 1.
  const int32_t distance = std::max(min_distance, 1);
  std::vector<int32_t> members;
  kernels_for(path).grow_members(codeword_size, distance, seed, members);
  return members;
}

std::vector<int32_t> members_from(int32_t seed) {
  return members_from(seed, best_path());
}
