/*
 * Works through the wanted shares in order, handing each result to done before the next count
 * starts.
 */
#include "cluster/local_dealer.h"

void LocalDealer::deal(const ShareTask& /*task*/,
                       const std::vector<SeedRange>& shares,
                       const std::vector<int32_t>& wanted,
                       const CountShare& count_here, const ShareDone& done,
                       const SweepProgress& progress) {
  // Progress by seeds, which the shares hold alike but the last.
  double total = 0;
  for (const int32_t share : wanted) {
    total += shares[static_cast<std::size_t>(share)].seed_count;
  }
  double counted = 0;
  for (const int32_t share : wanted) {
    const double seeds = shares[static_cast<std::size_t>(share)].seed_count;
    // With seed counts 512, 512 and 100, part_of gets 512/1124 as both numbers for the second
    // share.
    done(share,
         count_here(share, part_of(progress, counted / total, seeds / total)));
    counted += seeds;
  }
}
