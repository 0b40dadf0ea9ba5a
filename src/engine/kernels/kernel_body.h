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
#include <memory>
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

// A worker's sweep of one size, distance, space and method, and the
// dilation's arrays, which outlive it.
struct KeptSweep : KernelBuffers {
  KeptSweep(const KernelJob& job, LaneStore kept_store)
      : size(job.size),
        distance(job.distance),
        classes(job.classes),
        method(job.method),
        store(std::move(kept_store)) {
    if (method == SweepMethod::scan) {
      scan = std::make_unique<ScanSweep>(size, distance, classes);
    } else {
      dilation =
          std::make_unique<DilationSweep>(size, distance, classes, store);
    }
  }
  bool serves(const KernelJob& job) const {
    return (scan || dilation) && job.size == size && job.distance == distance &&
           job.classes == classes && job.method == method;
  }
  void forget_space() override {
    scan.reset();
    dilation.reset();
  }
  void keep_only_for(const KernelJob& job) override {
    if (serves(job)) return;
    forget_space();
    if (job.method != SweepMethod::dilation ||
        !store.fits(DilationSweep::lanes_needed(job.size, job.distance))) {
      store = LaneStore{};
    }
  }
  int32_t size;
  int32_t distance;
  const WordClass* classes;
  SweepMethod method;
  LaneStore store;  // before the dilation, which points into it
  std::unique_ptr<ScanSweep> scan;
  std::unique_ptr<DilationSweep> dilation;
};

// The kept sweep where it serves the job; else a new one, kept where asked.
// A kept sweep that does not serve the job holds at most its arrays by now
// (keep_only_for); they pass to the new sweep where it is a dilation too.
KeptSweep& sweep_for(const KernelJob& job, std::unique_ptr<KernelBuffers>* kept,
                     std::unique_ptr<KeptSweep>& own) {
  if (kept == nullptr) {
    own = std::make_unique<KeptSweep>(job, LaneStore{});
    return *own;
  }
  auto* mine = dynamic_cast<KeptSweep*>(kept->get());
  if (mine != nullptr && mine->serves(job)) return *mine;
  LaneStore store;
  if (mine != nullptr && job.method == SweepMethod::dilation) {
    store = std::move(mine->store);
  }
  kept->reset();
  auto fresh = std::make_unique<KeptSweep>(job, std::move(store));
  mine = fresh.get();
  *kept = std::move(fresh);
  return *mine;
}

// The seeds (by index) of group g of a job.
std::pair<int32_t, int32_t> seeds_of_group(const KernelJob& job, int32_t g) {
  const int32_t seed_indices = int32_t{1} << job.size;
  const int32_t per_group = group_seeds(job.method, lanes_per_group);
  return {g * per_group, std::min(seed_indices, (g + 1) * per_group)};
}

void count_scan_groups(const KernelJob& job, int32_t* counts,
                       std::unique_ptr<KernelBuffers>* kept) {
  std::unique_ptr<KeptSweep> own;
  ScanSweep& sweep = *sweep_for(job, kept, own).scan;
  take_groups(job, [&](int32_t g) {
    const auto [first, end] = seeds_of_group(job, g);
    for (int32_t seed = first; seed < end; ++seed) {
      if (is_wanted(job, seed)) {
        counts[seed - job.first_seed] =
            job.seed_lanes == SeedLanes::odd_weight
                ? sweep.count_of_odd_weight_seed(seed, job.member_bound)
                : sweep.count_from(seed, job.member_bound);
      }
    }
  });
}

#if !defined(SWEEP_DILATION_ELSEWHERE)
void count_dilation_groups(const KernelJob& job, int32_t* counts,
                           std::unique_ptr<KernelBuffers>* kept) {
  std::unique_ptr<KeptSweep> own;
  DilationSweep& sweep = *sweep_for(job, kept, own).dilation;
  take_groups(job, [&](int32_t g) {
    const auto [first, end] = seeds_of_group(job, g);
    for (int32_t seed = first; seed < end; ++seed) {
      if (is_wanted(job, seed)) {
        sweep.count_group(g, job.seed_lanes, job.first_seed, job.seed_end,
                          counts);
        return;
      }
    }
  });
}
#endif

// A build whose path runs another build's dilation (SWEEP_DILATION_ELSEWHERE)
// compiles none of its own.
KernelSet make_kernel_set() {
#if defined(SWEEP_DILATION_ELSEWHERE)
  constexpr auto count_dilation_groups = nullptr;
#endif
  return {lanes_per_group,       features_of_this_build(),
          count_dilation_groups, count_scan_groups,
          grow_members,          scan_pair_rows};
}

}  // namespace
