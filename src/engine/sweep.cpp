#include "engine/sweep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <numeric>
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

// A byte per seed of a range, nonzero for a seed to count; empty for every
// seed of it.
using WantedSeeds = std::vector<uint8_t>;

// Fills counts[seed - range.first_seed] for the wanted seeds of the range
// (by seed index, as the lanes have them) by the kernels, on the engine's
// workers, telling progress from the caller's thread. The method asked
// gives way to the scan where the dilation's arrays would not fit.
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

std::vector<int32_t> constrained_counts(const SearchSpace& space,
                                        const Engine& engine,
                                        SweepMethod method, SeedRange range,
                                        const SweepOptions& options) {
  const SearchParams& params = space.params();
  const std::vector<WordClass>& classes = space.classes();
  std::vector<int32_t> counts(static_cast<std::size_t>(range.seed_count), 0);
  WantedSeeds wanted(counts.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] =
        space.is_seed(range.first_seed + static_cast<int32_t>(i)) ? 1 : 0;
  }
  if (params.distance <= 1) {
    // Nothing is excluded: every code is the whole space.
    const auto space_words = static_cast<int32_t>(
        std::count_if(classes.begin(), classes.end(),
                      [](WordClass c) { return c != WordClass::outside; }));
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = wanted[i] != 0 ? space_words : 0;
    }
    return counts;
  }
  // The dilation method works on blocks of 8 codewords and needs a
  // distance below the size; the scan takes any other case.
  const bool dilation_fits = params.size >= 3 &&
                             params.distance < params.size &&
                             method == SweepMethod::dilation;
  count_by_kernels(params, classes.data(), wanted, engine,
                   dilation_fits ? SweepMethod::dilation : SweepMethod::scan,
                   SeedLanes::consecutive, options, range, counts.data());
  // The dilation settles its groups whole, seeds or not.
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (wanted[i] == 0) counts[i] = 0;
  }
  return counts;
}

// At an even distance every seed's code is counted one bit shorter.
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
// both codes have as many members.
// (3) Now let s be odd with more than d ones. Every other member is even.
//     Suppose all members before an odd word w != s but s are even, and
//     w lies at d or more from s. Clear a one of w that s has too, or any
//     one if there is none, to get v: v is even, comes before w, and lies
//     at d + 1 or more from s (one further than w; or, with no ones in
//     common, d(s, w) = weight(s) + weight(w) > d + 1 and v one nearer).
//     So v is a member, at distance 1 from w, or an even member lies at
//     most d - 2 from v and d - 1 from w: w is refused.
//     An even w lies at d or more from s exactly when its image u = w >> 1
//     lies at d or more from t = s >> 1: d(w, s) = d(u, t) + [their last
//     bits differ], and where d(u, t) = d - 1, odd, u and t differ in
//     parity, so w's last bit, u's parity, is s's, one minus t's.
// So by (2) the code grown from s is s and the images of the code grown
// at size n - 1, distance d - 1, with no seed, from the words at d or more
// from t (SeedLanes::odd_weight, index t).
bool needs_own_sweep(int32_t seed, int32_t distance) {
  const int ones = std::popcount(static_cast<uint32_t>(seed));
  return ones % 2 == 1 && ones > distance;
}

// The odd-weight word of one more bit that index u stands for.
int32_t odd_weight_word(int32_t u) {
  return (u << 1) | (1 - std::popcount(static_cast<uint32_t>(u)) % 2);
}

// The counts at an even distance, from two sweeps one bit shorter: the
// plain one for most seeds, and the one from no seed for the odd seeds
// with more than d ones. At distance 2 that one takes every word it starts
// from: the 2^(n-1) - n even words at 3 or more from the seed.
std::vector<int32_t> counts_at_even_distance(const SearchParams& params,
                                             const Engine& engine,
                                             SweepMethod method,
                                             SeedRange range,
                                             const SweepOptions& options) {
  const SweepProgress& progress = options.progress;
  const SearchParams shorter{params.size - 1, params.distance - 1};
  const int32_t shorter_first = range.first_seed >> 1;
  const int32_t shorter_last = (range.first_seed + range.seed_count - 1) >> 1;
  const SeedRange shorter_range{shorter_first,
                                shorter_last - shorter_first + 1};
  const int32_t seed_end = range.first_seed + range.seed_count;
  WantedSeeds own(static_cast<std::size_t>(shorter_range.seed_count));
  for (std::size_t i = 0; i < own.size(); ++i) {
    const int32_t seed =
        odd_weight_word(shorter_first + static_cast<int32_t>(i));
    own[i] = seed >= range.first_seed && seed < seed_end &&
                     needs_own_sweep(seed, params.distance)
                 ? 1
                 : 0;
  }
  // Progress by seeds: both sweeps count codes of the shorter space.
  const auto own_seeds =
      static_cast<double>(std::count(own.begin(), own.end(), uint8_t{1}));
  const double shorter_share =
      shorter_range.seed_count / (shorter_range.seed_count + own_seeds);
  // The bound holds for the shorter codes too: one of n - 1 bits at odd
  // distance d - 1 becomes one of n bits at distance d, as large, by a
  // parity bit.
  const std::vector<int32_t> shorter_counts =
      counts_of_seeds(SearchSpace(shorter), engine, shorter_range,
                      {.progress = part_of(progress, 0, shorter_share),
                       .member_bound = options.member_bound,
                       .buffers = options.buffers});
  std::vector<int32_t> own_counts(own.size(), 0);
  if (params.distance == 2) {
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (own[i] != 0)
        own_counts[i] = (int32_t{1} << shorter.size) - shorter.size;
    }
  } else {
    const SweepOptions own_options{
        .progress = part_of(progress, shorter_share, 1 - shorter_share),
        .member_bound = options.member_bound,
        .buffers = options.buffers};
    count_by_kernels(shorter, nullptr, own, engine, method,
                     SeedLanes::odd_weight, own_options, shorter_range,
                     own_counts.data());
  }
  std::vector<int32_t> counts(static_cast<std::size_t>(range.seed_count), 0);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const int32_t seed = range.first_seed + static_cast<int32_t>(i);
    const auto shorter_index =
        static_cast<std::size_t>((seed >> 1) - shorter_first);
    counts[i] = needs_own_sweep(seed, params.distance)
                    ? own_counts[shorter_index]
                    : shorter_counts[shorter_index];
  }
  return counts;
}

std::vector<int32_t> plain_counts(const SearchParams& params,
                                  const Engine& engine, SweepMethod method,
                                  SeedRange range,
                                  const SweepOptions& options) {
  const int32_t words = space_size(params);
  const auto seeds = static_cast<std::size_t>(range.seed_count);
  // These distances settle every seed alike: nothing is excluded, only the
  // complement stays far enough, or nothing does.
  if (params.distance <= 1) return std::vector<int32_t>(seeds, words);
  if (params.distance > params.size) return std::vector<int32_t>(seeds, 1);
  if (params.distance == params.size) return std::vector<int32_t>(seeds, 2);
  // Where no code has more than two members, every seed's has two: the
  // seed's complement lies at distance n >= d, so some word joins it.
  if (options.member_bound == 2) return std::vector<int32_t>(seeds, 2);
  if (params.distance % 2 == 0) {
    return counts_at_even_distance(params, engine, method, range, options);
  }
  std::vector<int32_t> counts(seeds, 0);
  count_by_kernels(params, nullptr, {}, engine, method, SeedLanes::consecutive,
                   options, range, counts.data());
  return counts;
}

// The largest count in counts (of seeds from first_seed on) and the first
// seed with it; no seed when no count is above 0.
BestCode best_in(const std::vector<int32_t>& counts, int32_t first_seed) {
  BestCode best = best_of(counts);
  if (best.seed) *best.seed += first_seed;
  return best;
}

// Without a seed, the code is the start words grown by the pass alone.
BestCode with_seedless_count(BestCode best, const SearchSpace& space,
                             const Engine& engine) {
  if (!best.seed && space.constrained()) {
    best.member_count =
        static_cast<int32_t>(members_from(space, std::nullopt, engine).size());
  }
  return best;
}

}  // namespace

std::vector<int32_t> counts_of_seeds(const SearchSpace& space,
                                     const Engine& engine, SeedRange range,
                                     const SweepOptions& options) {
  const SearchParams& params = space.params();
  if (range.first_seed < 0 || range.seed_count < 0 ||
      range.seed_count > space.word_count() - range.first_seed) {
    throw std::invalid_argument("counts_of_seeds: no such seeds to count");
  }
  const SweepMethod method =
      options.method ? *options.method : quickest_method(space, engine);
  return space.constrained()
             ? constrained_counts(space, engine, method, range, options)
             : plain_counts(params, engine, method, range, options);
}

SeedSweep sweep_all_seeds(const SearchSpace& space, const Engine& engine,
                          const SweepOptions& options) {
  SweepOptions kept = options;
  if (kept.buffers == nullptr && engine.buffers != nullptr) {
    engine.buffers->new_space();
    kept.buffers = engine.buffers;
  }
  SeedSweep sweep;
  sweep.counts = counts_of_seeds(space, engine, {0, space.word_count()}, kept);
  sweep.best = with_seedless_count(best_of(sweep.counts), space, engine);
  return sweep;
}

std::vector<SeedRange> sweep_shares(const SearchParams& params) {
  // 2^15 seeds at least: a share costs a setup of the kernels' buffers
  // (tens of megabytes for the dilation at size 18), and every path's
  // groups (of 128, 256 or 512 seeds) fit it whole.
  const int32_t space = space_size(params);
  const int32_t share = std::max(int32_t{1} << 15, space / 1024);
  std::vector<SeedRange> shares;
  for (int32_t first = 0; first < space; first += share) {
    shares.push_back({first, std::min(share, space - first)});
  }
  return shares;
}

ShareResult count_share(const SearchSpace& space, const Engine& engine,
                        int32_t goal, SeedRange share,
                        const SweepOptions& options) {
  const std::vector<int32_t> counts =
      counts_of_seeds(space, engine, share, options);
  const BestCode best = best_in(counts, share.first_seed);
  ShareResult result{best.member_count, best.seed, std::nullopt};
  if (goal > 0) {
    const auto reaching = std::find_if(counts.begin(), counts.end(),
                                       [goal](int32_t c) { return c >= goal; });
    if (reaching != counts.end()) {
      result.first_reaching =
          share.first_seed + static_cast<int32_t>(reaching - counts.begin());
    }
  }
  return result;
}

namespace {

// A sweep is summed up in rounds of consecutive seeds, ascending, each
// settled whole before the next begins: an eighth of the space each, in
// whole groups of the path.
constexpr int32_t summary_rounds = 8;

// The results of a round's seeds, ascending: counted here (by `here`, an
// engine without a dealer) as one run of seeds, or by `dealer`, where there
// is one, in the shares that begin in the round.
std::vector<ShareResult> round_results(const SearchSpace& space,
                                       const Engine& here, ShareDealer* dealer,
                                       const std::vector<SeedRange>& shares,
                                       const ShareTask& task, SeedRange round,
                                       SweepBuffers& buffers,
                                       const SweepProgress& progress) {
  const auto count = [&](SeedRange seeds, const SweepProgress& told) {
    return count_share(space, here, task.aim.goal, seeds,
                       {.method = task.method,
                        .progress = told,
                        .member_bound = task.aim.member_bound,
                        .buffers = &buffers});
  };
  if (dealer == nullptr) return {count(round, progress)};
  std::vector<int32_t> wanted;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const int32_t first = shares[i].first_seed;
    if (first >= round.first_seed &&
        first - round.first_seed < round.seed_count) {
      wanted.push_back(static_cast<int32_t>(i));
    }
  }
  if (wanted.empty()) return {};
  std::vector<std::optional<ShareResult>> told(wanted.size());
  dealer->deal(
      task, shares, wanted,
      [&](int32_t share, const SweepProgress& share_progress) {
        return count(shares[static_cast<std::size_t>(share)], share_progress);
      },
      [&](int32_t share, const ShareResult& result) {
        told[static_cast<std::size_t>(share - wanted.front())] = result;
      },
      progress);
  std::vector<ShareResult> results;
  for (const std::optional<ShareResult>& result : told) {
    if (!result) {
      throw std::logic_error("a dealer left shares of a sweep uncounted");
    }
    results.push_back(*result);
  }
  return results;
}

}  // namespace

// Where the best so far reaches the member bound once a round is settled,
// the sweep ends there, and its answer is the whole sweep's: no later seed
// grows a larger code (none of the space is larger) nor an equal one from
// a smaller seed; and the first seed reaching the goal, where the goal is
// at most the bound, is among the seeds settled (one above the bound is
// reached by none). Where the first seed reaching the goal is enough, the
// sweep ends at the round that holds one: rounds ascend, and a round's
// first reaching seed is its smallest.
SweepSummary summarize_sweep(const SearchSpace& space, const Engine& engine,
                             const SweepAim& aim,
                             const SweepProgress& progress) {
  Engine here = engine;
  here.dealer = nullptr;
  const ShareTask task{space.params(), aim, quickest_method(space, here)};
  const std::vector<SeedRange> shares = engine.dealer != nullptr
                                            ? sweep_shares(space.params())
                                            : std::vector<SeedRange>{};
  const int32_t seeds = space.word_count();
  int32_t round_size =
      std::max(seeds / summary_rounds, kernels_for(here.isa).seeds_per_group);
  // Shares are alike and start at multiples of their size: rounds of whole
  // shares, two for each that counts at once, keep every process busy while
  // the round's last shares are counted.
  if (!shares.empty()) {
    round_size = static_cast<int32_t>(std::min<int64_t>(
        seeds,
        std::max<int64_t>(round_size, int64_t{shares.front().seed_count} *
                                          engine.dealer->takers() * 2)));
  }
  SweepBuffers own_buffers;
  SweepBuffers& buffers =
      engine.buffers != nullptr ? *engine.buffers : own_buffers;
  buffers.new_space();
  SweepSummary summary{{0, std::nullopt}, std::nullopt};
  for (int32_t first = 0; first < seeds; first += round_size) {
    const SeedRange round{first, std::min(round_size, seeds - first)};
    const double whole = seeds;
    const std::vector<ShareResult> results = round_results(
        space, here, engine.dealer, shares, task, round, buffers,
        part_of(progress, first / whole, round.seed_count / whole));
    // Rounds and shares ascend: the first with the largest count holds its
    // smallest seed, and the first reaching the goal its first seed.
    for (const ShareResult& result : results) {
      if (result.best_count > summary.best.member_count) {
        summary.best = {result.best_count, result.best_seed};
      }
      if (!summary.first_reaching) {
        summary.first_reaching = result.first_reaching;
      }
    }
    if ((aim.member_bound > 0 &&
         summary.best.member_count >= aim.member_bound) ||
        (aim.enough_at_goal && summary.first_reaching)) {
      break;
    }
  }
  summary.best = with_seedless_count(summary.best, space, engine);
  return summary;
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
