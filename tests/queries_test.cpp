// The library's queries where they answer without a sweep: the same answer
// as the sweep, on every cell where they do.
#include <gtest/gtest.h>

#include "dialog/console_dialog.h"
#include "engine/sweep.h"
#include "engine_settings.h"
#include "library/known_codes.h"
#include "library/queries.h"

namespace {

// Where the code of seed 0 reaches the proven upper bound, the best count
// needs no sweep; it is the sweep's answer on every such cell up to size
// 16, on every path.
TEST(FindBestCount, ProvenAnswersAreTheSweeps) {
  int proven = 0;
  for (int32_t size = 0; size <= largest_codeword_size; ++size) {
    for (int32_t distance = -1; distance <= size + 1; ++distance) {
      const SearchSpace space({size, distance});
      const auto upper = KnownCodes::built_in().size_of(size, distance)->upper;
      if (static_cast<int64_t>(members_from(space, 0, best_engine()).size()) <
          upper) {
        continue;
      }
      ++proven;
      const BestCode swept = sweep_all_seeds(space, best_engine()).best;
      for (const Engine& engine : every_engine()) {
        const BestCode best = find_best_count(space, engine);
        EXPECT_EQ(best.member_count, swept.member_count)
            << size << " " << distance << " " << name_of(engine);
        EXPECT_EQ(best.seed, swept.seed)
            << size << " " << distance << " " << name_of(engine);
      }
    }
  }
  // Size 16 alone has it at distances 2, 4, 8 and 10 to 17 among others.
  EXPECT_GE(proven, 100);
}

// Elsewhere the sweep ends once a seed's code reaches the bound and every
// smaller seed is settled: the whole sweep's answer on every cell up to
// size 14, on every path, and where it ends early at sizes 16 and 17 (at
// seeds 16384 and 32768 of 65536 and 131072).
TEST(FindBestCount, SweepsEndedAtTheBoundAnswerAsWholeSweeps) {
  std::vector<SearchParams> cells = {{16, 9}, {17, 10}};
  for (int32_t size = 0; size <= 14; ++size) {
    for (int32_t distance = -1; distance <= size + 1; ++distance) {
      cells.push_back({size, distance});
    }
  }
  for (const SearchParams& cell : cells) {
    const SearchSpace space(cell);
    const BestCode swept = sweep_all_seeds(space, best_engine()).best;
    for (const Engine& engine :
         cell.size <= 14 ? every_engine() : std::vector{best_engine()}) {
      const BestCode best = find_best_count(space, engine);
      EXPECT_EQ(best.member_count, swept.member_count)
          << cell.size << " " << cell.distance << " " << name_of(engine);
      EXPECT_EQ(best.seed, swept.seed)
          << cell.size << " " << cell.distance << " " << name_of(engine);
    }
  }
}

}  // namespace
