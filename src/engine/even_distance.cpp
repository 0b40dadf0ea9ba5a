// Sweeps at an even distance, counted one bit shorter.
#include <algorithm>
#include <bit>

#include "engine/sweep_parts.h"

namespace {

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
}  // namespace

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
