// The sweep's workers: a pool of threads counting groups of seeds with the
// kernels, the buffers they keep between sweeps, and how many of them fit
// the memory budget.
#include <algorithm>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

#include "engine/sweep_parts.h"
#include "engine/worker_threads.h"

namespace {

// Runs the job on `workers` threads, the caller's included. A worker
// allocates its buffers before it takes any group, so one that cannot
// start, or cannot have its memory while the others hold theirs, leaves its
// share to the rest; what no worker took once all have stopped, the caller
// tries once more alone. The counts are the same either way. Only when
// groups are still undone is the sweep a failure, reported with a worker's
// exception.
void run_workers(const KernelSet& kernels, const KernelJob& job,
                 int32_t workers, int32_t groups, int32_t* counts,
                 SweepBuffers* buffers) {
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
  std::vector<char> ran(failures.size(), 0);
  std::unique_ptr<KernelBuffers>* kept =
      buffers != nullptr ? buffers->for_job(job, failures.size()) : nullptr;
  const auto count_groups = job.method == SweepMethod::scan
                                ? kernels.count_scan_groups
                                : kernels.count_dilation_groups;
  auto work = [&](std::size_t w) {
    ran[w] = 1;
    try {
      count_groups(job, counts, kept != nullptr ? &kept[w] : nullptr);
    } catch (...) {
      failures[w] = std::current_exception();
    }
  };
  run_on_threads(failures.size(), work);
  if (job.next_group->load() < job.group_end) work(0);
  // Only workers that ran keep memory: a thread that could not start may
  // not start next time either.
  for (std::size_t w = 0; buffers != nullptr && w < ran.size(); ++w) {
    if (ran[w] == 0) buffers->free_worker(w);
  }
  if (job.finished_groups->load() == groups) return;
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  throw std::logic_error("a sweep left seed groups undone");
}

// The workers' buffers together. More workers than fit take turns, and
// where not even one dilation fits (large sizes at large distances), the
// scan runs.
constexpr int64_t sweep_memory_budget = int64_t{3} << 30;  // 3 GiB

// The dilation's: radii 0 to d-2 of one vector per codeword. The scan's:
// 64 translated masks and the candidates, a bit per codeword each, two
// more in a limited space (134 MB at size 24), and 64 masks more for
// odd-weight seeds.
int64_t bytes_per_worker(const SearchParams& params, const KernelSet& kernels,
                         SweepMethod method,
                         SeedLanes lanes = SeedLanes::consecutive) {
  if (method == SweepMethod::scan) {
    const int64_t bitsets = lanes == SeedLanes::odd_weight ? 131 : 67;
    return bitsets * space_size(params) / 8;
  }
  // (Any distance reaches here: 2 or more before subtracting.)
  return int64_t{std::max(params.distance, 2) - 1} * space_size(params) *
         (kernels.seeds_per_group / 8);
}

SweepMethod method_that_fits(const SearchParams& params,
                             const KernelSet& kernels, SweepMethod method) {
  return bytes_per_worker(params, kernels, method) > sweep_memory_budget
             ? SweepMethod::scan
             : method;
}

int32_t workers_that_fit(const SearchParams& params, const KernelSet& kernels,
                         SweepMethod method, SeedLanes lanes, int32_t workers) {
  return static_cast<int32_t>(std::clamp<int64_t>(
      sweep_memory_budget / bytes_per_worker(params, kernels, method, lanes), 1,
      workers));
}

}  // namespace

SweepBuffers::SweepBuffers() = default;
SweepBuffers::~SweepBuffers() = default;

std::unique_ptr<KernelBuffers>* SweepBuffers::for_job(const KernelJob& job,
                                                      std::size_t count) {
  workers_.resize(std::max(workers_.size(), count));
  for (std::size_t w = 0; w < workers_.size(); ++w) {
    if (w >= count) {
      workers_[w].reset();
    } else if (workers_[w]) {
      workers_[w]->keep_only_for(job);
    }
  }
  return workers_.data();
}

void SweepBuffers::free_worker(std::size_t worker) {
  workers_.at(worker).reset();
}

void SweepBuffers::release() { workers_.clear(); }

void SweepBuffers::new_space() {
  for (std::unique_ptr<KernelBuffers>& kept : workers_) {
    if (kept) kept->forget_space();
  }
}

void count_by_kernels(const SearchParams& params, const WordClass* classes,
                      const WantedSeeds& wanted, const Engine& engine,
                      SweepMethod asked, SeedLanes lanes,
                      const SweepOptions& options, SeedRange range,
                      int32_t* counts) {
  const SweepProgress& progress = options.progress;
  // A range without a seed to count costs no setup of the kernels.
  if (range.seed_count == 0 ||
      (!wanted.empty() &&
       std::find(wanted.begin(), wanted.end(), uint8_t{1}) == wanted.end())) {
    return;
  }
  const KernelSet& kernels = kernels_for(engine.isa);
  const SweepMethod method = method_that_fits(params, kernels, asked);
  const int32_t per_group = group_seeds(method, kernels.seeds_per_group);
  const int32_t seed_end = range.first_seed + range.seed_count;
  const int32_t first_group = range.first_seed / per_group;
  const int32_t group_end = (seed_end + per_group - 1) / per_group;
  const int32_t groups = group_end - first_group;
  std::atomic<int32_t> next_group{first_group};
  std::atomic<int32_t> finished_groups{0};
  const std::thread::id caller = std::this_thread::get_id();
  // A progress callback that throws stops the sweep: the groups left are
  // taken by no one, and its exception reaches the caller.
  std::exception_ptr stopped;
  const std::function<void()> after_group = [&] {
    if (std::this_thread::get_id() != caller || stopped) return;
    try {
      progress(static_cast<double>(finished_groups.load()) / groups);
    } catch (...) {
      stopped = std::current_exception();
      next_group.store(group_end);
    }
  };
  const int32_t workers = workers_that_fit(
      params, kernels, method, lanes, std::clamp(engine.workers, 1, groups));
  try {
    run_workers(
        kernels,
        KernelJob{params.size, params.distance, classes, range.first_seed,
                  seed_end, wanted.empty() ? nullptr : wanted.data(), method,
                  lanes, options.member_bound, &next_group, group_end,
                  &finished_groups, progress ? &after_group : nullptr},
        workers, groups, counts, options.buffers);
  } catch (...) {
    if (!stopped) throw;
  }
  if (stopped) std::rethrow_exception(stopped);
}
