/*
 * Runs the step-by-step greedy search on small spaces and compares its codes, counts and winning
 * seeds with values written out here or in the known results table. The search keeps its state in
 * globals, so order matters: start_cycle sets the size and distance and builds the tables before a
 * code is grown or a mark is read. Tests of one code read the marks back and then restore them,
 * while tests of the sweep look at the best count, its seed and the counts stored per seed.
 */
#include "reference/code_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "known_results.h"
#include "reference/codeword_tables.h"

namespace {

void start_cycle(int32_t size, int32_t distance) {
  codeword_size = size;
  min_distance = distance;
  build_tables();
}

std::vector<int32_t> marked_codewords() {
  std::vector<int32_t> members;
  for (int32_t i = 0; i < codeword_count(); ++i) {
    if (available[i] == 1) members.push_back(i);
  }
  return members;
}

// Restores the marks before it returns, so calls can follow one another after a single
// start_cycle. The count is compared first, while the marks still show the code.
std::vector<int32_t> code_from(int32_t seed) {
  grow_code(seed);
  std::vector<int32_t> members = marked_codewords();
  EXPECT_EQ(count_members(), static_cast<int32_t>(members.size()));
  restore_candidates();
  return members;
}

TEST(GrowCode, GreedyPassFromASeed) {
  start_cycle(3, 2);
  EXPECT_EQ(code_from(0), (std::vector<int32_t>{0, 3, 5, 6}));
  // 3, 5 and 6 lie at distance 1 from the seed 7.
  EXPECT_EQ(code_from(7), (std::vector<int32_t>{0, 7}));
  // Codewords below the seed join when they are far enough from it.
  EXPECT_EQ(code_from(6), (std::vector<int32_t>{0, 3, 5, 6}));

  start_cycle(3, 3);
  EXPECT_EQ(code_from(0), (std::vector<int32_t>{0, 7}));
  start_cycle(5, 3);
  // 7 (00111) is the first word at distance 3 from 0; 25 (11001) lies at 4 from 7, and 30 (11110)
  // at 3 from both.
  EXPECT_EQ(code_from(0), (std::vector<int32_t>{0, 7, 25, 30}));
}

TEST(ExcludeNear, StrictDistanceTestAndMemberRemarked) {
  start_cycle(3, 2);
  exclude_near(0);
  // 1, 2 and 4 lie at distance 1; 3, 5, 6 at exactly 2 keep their marks.
  EXPECT_EQ(marked_codewords(), (std::vector<int32_t>{0, 3, 5, 6, 7}));
}

TEST(PlainSweep, ReproducesTheKnownResultsTable) {
  // Larger sizes take the step-by-step search too long.
  constexpr int32_t largest_size_here = 9;
  for (const KnownResultsRow& row : known_results) {
    if (row.size > largest_size_here) continue;
    for (int32_t distance = known_first_distance;
         distance <= known_last_distance; ++distance) {
      const auto [members, seed] =
          row.by_distance[distance - known_first_distance];
      start_cycle(row.size, distance);
      const SearchResult result = sweep_seeds();
      EXPECT_EQ(result.max_member_size, members) << row.size << " " << distance;
      EXPECT_EQ(result.min_codeword, seed) << row.size << " " << distance;
    }
  }
}

struct SweepCase {
  int32_t size;
  int32_t distance;
  int32_t max_member_size;
  int32_t min_codeword;
};

class PlainSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(PlainSweep, FindsTheLargestCodeAndItsSmallestSeed) {
  const SweepCase& c = GetParam();
  start_cycle(c.size, c.distance);
  const SearchResult result = sweep_seeds();
  EXPECT_EQ(result.max_member_size, c.max_member_size);
  EXPECT_EQ(result.min_codeword, c.min_codeword);
}

// The degenerate distances: none excluded (distance 1 or less), seed and
// complement (distance equal to the size), seed alone (above it).
INSTANTIATE_TEST_SUITE_P(
    DegenerateDistances, PlainSweep,
    testing::Values(SweepCase{3, 4, 1, 0}, SweepCase{4, 4, 2, 0},
                    SweepCase{5, 5, 2, 0}, SweepCase{6, 6, 2, 0},
                    SweepCase{4, 1, 16, 0}, SweepCase{4, 0, 16, 0},
                    SweepCase{4, -7, 16, 0}, SweepCase{0, 0, 1, 0},
                    SweepCase{0, 1, 1, 0}, SweepCase{1, 1, 2, 0},
                    SweepCase{2, 2, 2, 0}, SweepCase{5, 6, 1, 0},
                    SweepCase{5, 2147483647, 1, 0}));

TEST(PlainSweep, EveryCountIsStoredPerSeed) {
  start_cycle(3, 2);
  sweep_seeds();
  const std::vector<int32_t> counts(member_count, member_count + 8);
  // Seed 7 lets 0 in first, and 0 then shuts out 1, 2 and 4, which leaves two members.
  EXPECT_EQ(counts, (std::vector<int32_t>{4, 4, 4, 4, 4, 4, 4, 2}));
  EXPECT_EQ(marked_codewords().size(), 8u);
}

TEST(BestOfCounts, FirstSeedWithTheLargestCountWins) {
  start_cycle(3, 2);
  const int32_t counts[8] = {1, 3, 2, 3, 1, 3, 0, 2};
  // The counts are planted by hand: 3 occurs at seeds 1, 3 and 5, and the first of them is
  // expected.
  for (int32_t i = 0; i < 8; ++i) member_count[i] = counts[i];
  const SearchResult result = best_of_counts();
  EXPECT_EQ(result.max_member_size, 3);
  EXPECT_EQ(result.min_codeword, 1);
}

}  // namespace
