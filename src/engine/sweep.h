#pragma once

// The fast sweep: the same member counts as the step-by-step greedy search,
// seed by seed, on every core and the widest vectors the CPU has.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/search.h"
#include "engine/search_space.h"
#include "engine/shares.h"

class KernelBuffers;
struct KernelJob;

// The workers' sweeps (arrays and tables) kept by a caller from one count
// of a sweep to the next, so that a sweep counted in shares sets them up
// once. For one space at a time: before a new space, new_space().
class SweepBuffers {
 public:
  SweepBuffers();
  ~SweepBuffers();
  SweepBuffers(const SweepBuffers&) = delete;
  SweepBuffers& operator=(const SweepBuffers&) = delete;
  // The slots of workers 0 .. count - 1 for the job, holding nothing the
  // job cannot use; the other workers' slots are freed.
  std::unique_ptr<KernelBuffers>* for_job(const KernelJob& job,
                                          std::size_t count);
  // Frees the slot of a worker that did not run.
  void free_worker(std::size_t worker);
  // Keeps only the memory of what it holds: the next sweep may be of
  // another space.
  void new_space();
  // Frees everything it holds.
  void release();

 private:
  std::vector<std::unique_ptr<KernelBuffers>> workers_;
};

struct SweepOptions {
  // Nothing: the method expected to finish first (quickest_method).
  std::optional<SweepMethod> method = std::nullopt;
  SweepProgress progress = {};
  // A proven bound on the members of every code of the space's length and
  // distance (0: none known): the scan ends a seed's pass there. The counts
  // are the same with or without it.
  int32_t member_bound = 0;
  SweepBuffers* buffers = nullptr;  // none kept
};

// The method expected to finish first: by size and distance for a whole
// space, by an estimate of each method's work for a limited one.
SweepMethod quickest_method(const SearchSpace& space, const Engine& engine);

// Grows a code from every seed of the space. Memory: at most 3 GiB of
// buffers whatever the size and the number of workers (fewer work at once
// where more would not fit, and the scan runs where the dilation's buffers
// would not fit one worker), besides a count per seed (64 MB at size 24).
SeedSweep sweep_all_seeds(const SearchSpace& space, const Engine& engine,
                          const SweepOptions& options = {});

// The counts of the seeds in range alone (0 for a word that is no seed), by
// the method asked or the quickest: for sweeping a space in shares, and for
// checking the methods against each other where whole sweeps take long.
// Throws std::invalid_argument for a range outside the space.
std::vector<int32_t> counts_of_seeds(const SearchSpace& space,
                                     const Engine& engine, SeedRange range,
                                     const SweepOptions& options = {});

// The shares a sweep of the space is dealt out in: consecutive seeds, the
// same on every machine and path, whole groups of every path, a few of
// them at small sizes and at most 1024 at size 24.
std::vector<SeedRange> sweep_shares(const SearchParams& params);

// What a run of counts (of seeds from first_seed on) finds: the largest
// count, its first seed, and the first seed reaching `goal` (0: none
// sought). Any sweep's share, of bits or of letters, is summed up so.
ShareResult share_result_of(const std::vector<int32_t>& counts,
                            int32_t first_seed, int32_t goal);

// Has `dealer` count the wanted shares (consecutive indices into shares),
// here by count_here or elsewhere; their results in that order. Throws
// std::logic_error where the dealer left one uncounted.
std::vector<ShareResult> dealt_results(ShareDealer& dealer,
                                       const ShareTask& task,
                                       const std::vector<SeedRange>& shares,
                                       const std::vector<int32_t>& wanted,
                                       const CountShare& count_here,
                                       const SweepProgress& progress);

// What the seeds of one share found. `goal`: the count whose first
// reaching seed is wanted (0 for none).
ShareResult count_share(const SearchSpace& space, const Engine& engine,
                        int32_t goal, SeedRange share,
                        const SweepOptions& options = {});

// The best of a sweep and the first seed whose code has the aim's goal of
// members or more (none asked for a goal of 0): a whole sweep in this
// process, or in shares dealt out by the engine's dealer where it has one.
struct SweepSummary {
  BestCode best;
  std::optional<int32_t> first_reaching;
};
SweepSummary summarize_sweep(const SearchSpace& space, const Engine& engine,
                             const SweepAim& aim,
                             const SweepProgress& progress = {});

// Takes a share's result into the summary, shares taken in ascending
// order: the first with the largest count holds its smallest seed, and
// the first reaching the goal its first seed.
void add_share(SweepSummary& summary, const ShareResult& result);

// Whether the seeds taken so far settle the sweep: its best reaches the
// member bound, or a seed reaches the goal and that is enough. No later
// seed then grows a larger code, nor an equal one from a smaller seed, nor
// reaches the goal first.
bool sweep_settled(const SweepSummary& summary, const SweepAim& aim);

// The members of the code grown from seed (from the start words alone
// without one), ascending. Throws SearchError for a seed that is no seed of
// the space, or for no seed in a space without start words.
std::vector<int32_t> members_from(const SearchSpace& space,
                                  std::optional<int32_t> seed,
                                  const Engine& engine);
