#pragma once

// Counts every share of a sweep in this process, one after another, each on
// all of its workers.

#include "engine/shares.h"

class LocalDealer : public ShareDealer {
 public:
  void deal(const ShareTask& task, const std::vector<SeedRange>& shares,
            const std::vector<int32_t>& wanted, const CountShare& count_here,
            const ShareDone& done, const SweepProgress& progress) override;
};
