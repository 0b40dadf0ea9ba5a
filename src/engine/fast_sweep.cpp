#include "fast_sweep.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <string>

#include "kernel_set.h"
#include "worker_threads.h"

namespace {

void check_size(const SearchParams& params) {
  if (params.size < 0 || params.size > largest_codeword_size) {
    throw std::invalid_argument("codeword size must be 0 to 16, not " +
                                std::to_string(params.size));
  }
}

// Runs the job on `workers` threads, the caller's included. A worker
// allocates its buffers before it takes any group, so one that cannot
// start, or cannot have its memory while the others hold theirs, leaves its
// share to the rest; what is left once all have stopped, the caller tries
// once more alone. The counts are the same either way. Only when groups are
// still undone is the sweep a failure, reported with a worker's exception.
void run_workers(const KernelSet& kernels, const KernelJob& job,
                 int32_t workers, int32_t groups, int32_t* counts) {
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
  auto work = [&](std::size_t w) {
    try {
      kernels.count_groups(job, counts);
    } catch (...) {
      failures[w] = std::current_exception();
    }
  };
  run_on_threads(failures.size(), work);
  if (job.finished_groups->load() < groups) work(0);
  if (job.finished_groups->load() == groups) return;
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  throw std::logic_error("a sweep left seed groups undone");
}

}  // namespace

BestCode best_of(const std::vector<int32_t>& counts) {
  BestCode best{0, 0};
  for (std::size_t seed = 0; seed < counts.size(); ++seed) {
    if (counts[seed] > best.member_count) {
      best = {counts[seed], static_cast<int32_t>(seed)};
    }
  }
  return best;
}

// Measured with sweep-bench: below distance 6 the codes are large and the
// scan's work per member dominates; from 6 on the dilation's radii do.
SweepMethod quickest_method(int32_t distance) {
  return distance >= 6 ? SweepMethod::scan : SweepMethod::dilation;
}

SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine) {
  return sweep_all_seeds(params, engine, quickest_method(params.distance));
}

SeedSweep sweep_all_seeds(const SearchParams& params, const Engine& engine,
                          SweepMethod method) {
  check_size(params);
  const int32_t space = space_size(params);
  SeedSweep sweep;
  // These distances settle every seed alike: nothing is excluded, only the
  // complement stays far enough, or nothing does.
  if (params.distance <= 1) {
    sweep.counts.assign(static_cast<std::size_t>(space), space);
  } else if (params.distance > params.size) {
    sweep.counts.assign(static_cast<std::size_t>(space), 1);
  } else if (params.distance == params.size) {
    sweep.counts.assign(static_cast<std::size_t>(space), 2);
  } else {
    const KernelSet& kernels = kernels_for(engine.isa);
    sweep.counts.assign(static_cast<std::size_t>(space), 0);
    const int32_t groups = std::max(1, space / kernels.seeds_per_group);
    std::atomic<int32_t> next_group{0};
    std::atomic<int32_t> finished_groups{0};
    run_workers(
        kernels, KernelJob{params, method, &next_group, &finished_groups},
        std::clamp(engine.workers, 1, groups), groups, sweep.counts.data());
  }
  sweep.best = best_of(sweep.counts);
  return sweep;
}

std::vector<int32_t> members_from(const SearchParams& params, int32_t seed,
                                  const Engine& engine) {
  check_size(params);
  if (seed < 0 || seed >= space_size(params)) {
    throw std::invalid_argument("seed " + std::to_string(seed) +
                                " lies outside the codeword space");
  }
  // Below distance 1 nothing is excluded, exactly as at distance 1.
  const SearchParams kernel_params{params.size, std::max(params.distance, 1)};
  std::vector<int32_t> members;
  kernels_for(engine.isa).grow_members(kernel_params, seed, members);
  return members;
}
