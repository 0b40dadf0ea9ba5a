#include "engine/sweep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/kernels/kernel_set.h"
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
  if (job.next_group->load() < job.group_end) work(0);
  if (job.finished_groups->load() == groups) return;
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  throw std::logic_error("a sweep left seed groups undone");
}

}  // namespace

BestCode best_of(const std::vector<int32_t>& counts) {
  BestCode best{0, std::nullopt};
  for (std::size_t seed = 0; seed < counts.size(); ++seed) {
    if (counts[seed] > best.member_count) {
      best = {counts[seed], static_cast<int32_t>(seed)};
    }
  }
  return best;
}

namespace {

// The dilation method's buffers: radii 0 to d-2 of one vector per codeword,
// for each worker. More workers than fit in this budget take turns.
constexpr int64_t dilation_memory_budget = int64_t{3} << 29;  // 1.5 GiB

int32_t workers_that_fit(const SearchParams& params, const KernelSet& kernels,
                         SweepMethod method, int32_t workers) {
  if (method != SweepMethod::dilation) return workers;
  const int64_t per_worker = int64_t{std::max(params.distance - 1, 1)} *
                             space_size(params) * (kernels.seeds_per_group / 8);
  return static_cast<int32_t>(
      std::clamp<int64_t>(dilation_memory_budget / per_worker, 1, workers));
}

// The words of a sweep whose counts are wanted: a byte per word, nonzero
// for a seed to count; empty for every word.
using WantedSeeds = std::vector<uint8_t>;

// Fills the counts of the wanted seeds of groups first_group to
// group_end - 1 by the kernels, on the engine's workers, telling progress
// from the caller's thread.
void count_groups_by_kernels(const SearchParams& params,
                             const WordClass* classes,
                             const WantedSeeds& wanted, const Engine& engine,
                             SweepMethod method, const SweepProgress& progress,
                             int32_t first_group, int32_t group_end,
                             std::vector<int32_t>& counts) {
  const KernelSet& kernels = kernels_for(engine.isa);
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
      params, kernels, method, std::clamp(engine.workers, 1, groups));
  try {
    run_workers(kernels,
                KernelJob{params.size, params.distance, classes,
                          wanted.empty() ? nullptr : wanted.data(), method,
                          &next_group, group_end, &finished_groups,
                          progress ? &after_group : nullptr},
                workers, groups, counts.data());
  } catch (...) {
    if (!stopped) throw;
  }
  if (stopped) std::rethrow_exception(stopped);
}

int32_t group_count(const SearchParams& params, const Engine& engine) {
  return std::max(1,
                  space_size(params) / kernels_for(engine.isa).seeds_per_group);
}

// Every seed group.
void count_by_kernels(const SearchParams& params, const WordClass* classes,
                      const WantedSeeds& wanted, const Engine& engine,
                      SweepMethod method, const SweepProgress& progress,
                      std::vector<int32_t>& counts) {
  count_groups_by_kernels(params, classes, wanted, engine, method, progress, 0,
                          group_count(params, engine), counts);
}

SeedSweep constrained_sweep(const SearchSpace& space, const Engine& engine,
                            SweepMethod method, const SweepProgress& progress) {
  const SearchParams& params = space.params();
  const std::vector<WordClass>& classes = space.classes();
  SeedSweep sweep;
  sweep.counts.assign(classes.size(), 0);
  if (params.distance <= 1) {
    // Nothing is excluded: every code is the whole space.
    const auto space_words = static_cast<int32_t>(
        std::count_if(classes.begin(), classes.end(),
                      [](WordClass c) { return c != WordClass::outside; }));
    sweep.counts.assign(classes.size(), space_words);
  } else {
    // The dilation method works on blocks of 8 codewords and needs a
    // distance below the size; the scan takes any other case.
    const bool dilation_fits = params.size >= 3 &&
                               params.distance < params.size &&
                               method == SweepMethod::dilation;
    WantedSeeds wanted(classes.size());
    for (std::size_t word = 0; word < wanted.size(); ++word) {
      wanted[word] = space.is_seed(static_cast<int32_t>(word)) ? 1 : 0;
    }
    count_by_kernels(params, classes.data(), wanted, engine,
                     dilation_fits ? SweepMethod::dilation : SweepMethod::scan,
                     progress, sweep.counts);
  }
  for (std::size_t word = 0; word < classes.size(); ++word) {
    if (!space.is_seed(static_cast<int32_t>(word))) sweep.counts[word] = 0;
  }
  sweep.best = best_of(sweep.counts);
  if (!sweep.best.seed) {
    sweep.best.member_count =
        static_cast<int32_t>(members_from(space, std::nullopt, engine).size());
  }
  return sweep;
}

}  // namespace

namespace {

// At an even distance most seeds' codes are codes one bit shorter.
//
// Let d >= 2 be even, and call a word even or odd by its number of ones.
// Take a seed s that is even, or odd with fewer than d ones. Then:
// (1) Every member of the code grown from s has the parity of s. Suppose
//     all members before some word w do, and w has the other parity. If
//     w = 0, s is odd and lies at distance weight(s) < d from w. Otherwise
//     v, w with its lowest one cleared, has the parity of s and comes
//     before w (or is s): either v is a member, at distance 1 from w, or a
//     member m was nearer than d to v; d(m, v) is even, so at most d - 2,
//     and d(m, w) <= d - 1. Either way w is refused.
// (2) Dropping the last bit, w -> w >> 1, maps the words of one parity
//     onto all words of n - 1 bits (the last bit follows from the others),
//     keeps their order (two of them differ above the last bit), and for
//     two of them d(u, v) is even and d(u >> 1, v >> 1) is d(u, v) or one
//     less: d(u, v) >= d exactly when d(u >> 1, v >> 1) >= d - 1.
// So the pass from s takes exactly the words whose images the pass at
// size n - 1, distance d - 1 takes from s >> 1, and refuses all the rest:
// both codes have as many members. Only the odd seeds with more than d ones
// need a sweep of their own.
bool needs_own_sweep(int32_t seed, int32_t distance) {
  const int ones = std::popcount(static_cast<uint32_t>(seed));
  return ones % 2 == 1 && ones > distance;
}

// The scan's counts at an even distance: the shorter sweep for most seeds,
// the scan for the rest. About three quarters of the work at distance 6,
// half at 8.
std::vector<int32_t> scan_at_even_distance(const SearchParams& params,
                                           const Engine& engine,
                                           const SweepProgress& progress) {
  const int32_t space = space_size(params);
  WantedSeeds own(static_cast<std::size_t>(space));
  for (int32_t seed = 0; seed < space; ++seed) {
    own[static_cast<std::size_t>(seed)] =
        needs_own_sweep(seed, params.distance) ? 1 : 0;
  }
  // Progress by seeds, the shorter sweep's counting half: its codes are
  // as long on words half as long.
  const auto own_seeds =
      static_cast<double>(std::count(own.begin(), own.end(), uint8_t{1}));
  const double shorter_share = space / 4.0 / (space / 4.0 + own_seeds);
  const auto part = [&progress](double from, double share) -> SweepProgress {
    if (!progress) return {};
    return [&progress, from, share](double done) {
      progress(from + share * done);
    };
  };
  const SearchSpace shorter({params.size - 1, params.distance - 1});
  const std::vector<int32_t> shorter_counts =
      sweep_all_seeds(shorter, engine, {.progress = part(0, shorter_share)})
          .counts;
  std::vector<int32_t> counts(static_cast<std::size_t>(space), 0);
  count_by_kernels(params, nullptr, own, engine, SweepMethod::scan,
                   part(shorter_share, 1 - shorter_share), counts);
  for (int32_t seed = 0; seed < space; ++seed) {
    if (!needs_own_sweep(seed, params.distance)) {
      counts[static_cast<std::size_t>(seed)] =
          shorter_counts[static_cast<std::size_t>(seed >> 1)];
    }
  }
  return counts;
}

}  // namespace

SeedSweep sweep_all_seeds(const SearchSpace& space, const Engine& engine,
                          const SweepOptions& options) {
  const SweepMethod method =
      options.method ? *options.method : quickest_method(space, engine);
  const SweepProgress& progress = options.progress;
  if (space.constrained()) {
    return constrained_sweep(space, engine, method, progress);
  }
  const SearchParams& params = space.params();
  const int32_t words = space.word_count();
  SeedSweep sweep;
  // These distances settle every seed alike: nothing is excluded, only the
  // complement stays far enough, or nothing does.
  if (params.distance <= 1) {
    sweep.counts.assign(static_cast<std::size_t>(words), words);
  } else if (params.distance > params.size) {
    sweep.counts.assign(static_cast<std::size_t>(words), 1);
  } else if (params.distance == params.size) {
    sweep.counts.assign(static_cast<std::size_t>(words), 2);
  } else if (method == SweepMethod::scan && params.distance % 2 == 0) {
    sweep.counts = scan_at_even_distance(params, engine, progress);
  } else {
    sweep.counts.assign(static_cast<std::size_t>(words), 0);
    count_by_kernels(params, nullptr, {}, engine, method, progress,
                     sweep.counts);
  }
  sweep.best = best_of(sweep.counts);
  return sweep;
}

std::vector<int32_t> counts_of_seeds(const SearchSpace& space,
                                     const Engine& engine, SweepMethod method,
                                     int32_t first_seed, int32_t seed_count) {
  const SearchParams& params = space.params();
  if (params.constrained() || params.distance < 2 ||
      params.distance >= params.size || first_seed < 0 || seed_count < 0 ||
      first_seed + seed_count > space_size(params)) {
    throw std::invalid_argument("counts_of_seeds: no such seeds to count");
  }
  const int32_t per_group = kernels_for(engine.isa).seeds_per_group;
  std::vector<int32_t> counts(static_cast<std::size_t>(space_size(params)));
  // The dilation settles its groups whole; the scan only the seeds asked.
  WantedSeeds wanted(counts.size());
  std::fill_n(wanted.begin() + first_seed, seed_count, uint8_t{1});
  count_groups_by_kernels(
      params, nullptr, wanted, engine, method, {}, first_seed / per_group,
      std::min(group_count(params, engine),
               (first_seed + seed_count + per_group - 1) / per_group),
      counts);
  return {counts.begin() + first_seed,
          counts.begin() + first_seed + seed_count};
}

std::vector<int32_t> members_from(const SearchSpace& space,
                                  std::optional<int32_t> seed,
                                  const Engine& engine) {
  if (seed) space.check_seed(*seed);
  if (!seed && !space.constrained()) {
    throw SearchError(SearchError::Kind::seed,
                      "a code without a seed needs start words");
  }
  const std::vector<WordClass>& classes = space.classes();
  // Below distance 1 nothing is excluded, exactly as at distance 1.
  std::vector<int32_t> members;
  kernels_for(engine.isa)
      .grow_members(space.size(), std::max(space.distance(), 1),
                    classes.empty() ? nullptr : classes.data(),
                    seed.value_or(-1), members);
  return members;
}
