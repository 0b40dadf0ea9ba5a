#pragma once

// The interface between the engine and its kernels. The kernel code is one
// body (kernel_body.h) compiled once per instruction-set path, each build at
// its path's native vector width; this is what each build exports.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/cpu_features.h"
#include "engine/pair_stats.h"
#include "engine/search.h"

// The scan's seeds are taken this many at a time: their costs differ
// widely, and a worker left with one slow run of seeds while the others
// wait costs less the shorter the run.
inline constexpr int32_t scan_seeds_per_group = 64;

// The seeds of a group of the method's, on a path whose dilation settles
// dilation_seeds at once.
inline constexpr int32_t group_seeds(SweepMethod method,
                                     int32_t dilation_seeds) {
  return method == SweepMethod::scan ? scan_seeds_per_group : dilation_seeds;
}

// What a seed index stands for: the seed itself, or (for a whole space, at
// an even distance one bit longer) the odd-weight seed of one more bit and
// one more distance, u standing for the word (u << 1) | b, b the bit that
// makes its weight odd. Such a seed's code is itself and, one bit shorter,
// the code grown with no seed from the words at least the job's distance
// plus one from u (sweep.cpp proves it): counted here as that code's
// members plus one.
enum class SeedLanes : uint8_t { consecutive, odd_weight };

// A share of one sweep: a worker takes seed groups from next_group until
// group_end, fills the counts of their seeds first_seed .. seed_end - 1
// (counts[seed - first_seed]; a group's other seeds are not written), and
// counts each group it finished in finished_groups.
struct KernelJob {
  int32_t size;
  int32_t distance;
  // The class of every word for a constrained search; nullptr when every
  // word is allowed.
  const WordClass* classes;
  int32_t first_seed;
  int32_t seed_end;
  // A byte per seed from first_seed, nonzero for the seeds whose counts are
  // wanted (the others' are left as they are); nullptr for every seed.
  const uint8_t* wanted;
  SweepMethod method;
  // The dilation's; seeds and counts are by seed index throughout.
  SeedLanes seed_lanes;
  // No code of the space has more members (a proven bound on every code of
  // its length and distance); the scan ends a seed's pass once its code
  // reaches it. 0 where none is known; the dilation does not use it.
  int32_t member_bound;
  std::atomic<int32_t>* next_group;
  int32_t group_end;
  std::atomic<int32_t>* finished_groups;
  // Called by a worker after each group it finished; may be null.
  const std::function<void()>* after_group;
};

// A share of a pair scan: rows first_row..end_row-1 of the word list, each
// paired with every later word.
struct PairRows {
  const uint64_t* words;
  int64_t count;
  int64_t first_row;
  int64_t end_row;
  int32_t close_below;
  std::size_t close_limit;
  // Where set, row i is measured against partners[j] for every j >= i
  // instead of words[j] for j > i.
  const uint64_t* partners = nullptr;
};

// A worker's sweep (its arrays and tables) kept from one call to the next
// of the same sweep, so that a sweep counted in shares sets it up once, and
// its memory from one sweep to the next; what it holds is the kernel build's
// own.
class KernelBuffers {
 public:
  virtual ~KernelBuffers() = default;
  // Drops what belongs to one space (its tables, the classes it reads),
  // keeping only memory a sweep of another space can use.
  virtual void forget_space() = 0;
  // Frees now what the job cannot use, before any worker starts: memory
  // kept for no one would keep workers from starting.
  virtual void keep_only_for(const KernelJob& job) = 0;
};

// What a path runs: its own build's kernels, except where the path takes
// its dilation from another build (isa.cpp says which and why).
struct KernelSet {
  // Seeds settled at once by the dilation method, one bit each (the scan's
  // groups are of scan_seeds_per_group).
  int32_t seeds_per_group;
  // Extensions the build was compiled with; the CPU must have all of them.
  CpuFeatures required_features;
  // Count the groups of a job by its method. The dilation method needs
  // 2 <= distance < size and size >= 3; the scan needs 1 <= distance.
  // `kept`, where not null, holds the worker's sweep between calls: used
  // again when it serves the same job, replaced when not.
  void (*count_dilation_groups)(const KernelJob& job, int32_t* counts,
                                std::unique_ptr<KernelBuffers>* kept);
  void (*count_scan_groups)(const KernelJob& job, int32_t* counts,
                            std::unique_ptr<KernelBuffers>* kept);
  // Appends the members of the code grown from seed (or from the start
  // words alone, for a negative seed), ascending. Needs 1 <= distance.
  void (*grow_members)(int32_t size, int32_t distance, const WordClass* classes,
                       int32_t seed, std::vector<int32_t>& members);
  // Adds the rows' pairs to stats, in order: pairs noted after those
  // already there.
  void (*scan_pair_rows)(const PairRows& rows, PairStats& stats);
};
