#pragma once

// The best method behind the queries' `best`: the greedy code, the known
// constructions moved into the space, and a local search from the larger of
// those; the largest wins, and is checked before it is returned.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/search_space.h"
#include "engine/sweep.h"
#include "library/bounds/best_count.h"
#include "library/queries/results.h"

struct BestFound {
  std::vector<int32_t> members;  // ascending
  std::optional<int32_t> seed;   // the greedy code's, where it won
  BuiltBy built_by;
  // The code named as a search starting from it names it: "the greedy code
  // of seed 5", "the conference-matrix code (...), punctured".
  std::string source;
};

// The largest code the best method builds in the space, stopping once it
// holds `enough` members. Throws BrokenCode for a code that fails its check.
BestFound build_best_code(const SearchSpace& space, const BestEffort& effort,
                          const Engine& engine, const SweepProgress& progress,
                          std::optional<int64_t> enough = std::nullopt);
