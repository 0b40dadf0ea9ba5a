#pragma once

// The kernels of the fast sweep and the pair scan, as one body of code
// compiled once per instruction-set path: the translation unit defines
// SWEEP_LANE_BITS (its vector width) and includes this file, and everything
// here is private to that unit (anonymous namespace), so one build's
// routine can never be linked in place of another's. The unit exports
// make_kernel_set(): the methods (dilation_kernel.h, scan_kernel.h,
// pair_scan_kernel.h) and the scheduling of seed groups below.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "engine/kernels/dilation_kernel.h"
#include "engine/kernels/kernel_set.h"
#include "engine/kernels/lanes.h"
#include "engine/kernels/pair_scan_kernel.h"
#include "engine/kernels/scan_kernel.h"

namespace {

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
  return seed >= job.first_seed && seed < job.seed_end &&
         (job.wanted == nullptr || job.wanted[seed - job.first_seed] != 0);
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
        if (is_wanted(job, seed)) {
          counts[seed - job.first_seed] = sweep.count_from(seed);
        }
      }
    });
    return;
  }
  DilationSweep sweep(job.size, job.distance, job.classes);
  take_groups(job, [&](int32_t g) {
    const auto [first, end] = seeds_of(g);
    for (int32_t seed = first; seed < end; ++seed) {
      if (is_wanted(job, seed)) {
        sweep.count_group(g, job.first_seed, job.seed_end, counts);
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
