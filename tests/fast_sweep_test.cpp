#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_search.h"
#include "codeword_tables.h"
#include "known_results.h"

namespace {

struct Technique {
  VectorPath path;
  SweepMethod method;
};

// Every method on every vector path this CPU can run.
std::vector<Technique> techniques_on_this_cpu() {
  std::vector<Technique> techniques;
  for (SweepMethod method : {SweepMethod::dilation, SweepMethod::scan}) {
    techniques.push_back({VectorPath::portable, method});
    if (avx512_available()) techniques.push_back({VectorPath::avx512, method});
  }
  return techniques;
}

std::string name_of(Technique t) {
  return std::string(t.path == VectorPath::avx512 ? "avx512 " : "portable ") +
         (t.method == SweepMethod::scan ? "scan" : "dilation");
}

struct Outcome {
  SearchResult result;
  std::vector<int32_t> counts;
};

template <typename Sweep>
Outcome sweep_with(int32_t size, int32_t distance, Sweep sweep) {
  codeword_size = size;
  min_distance = distance;
  build_tables();
  const SearchResult result = sweep();
  return {result, {member_count, member_count + codeword_count()}};
}

// Every per-seed count, not only the summary, must match the plain search.
TEST(FastSweep, MatchesThePlainSearchSeedBySeed) {
  for (int32_t size = 0; size <= 9; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      const Outcome plain =
          sweep_with(size, distance, [] { return sweep_seeds(); });
      for (Technique t : techniques_on_this_cpu()) {
        const Outcome fast = sweep_with(
            size, distance, [t] { return sweep_seeds_fast(t.path, t.method); });
        SCOPED_TRACE("size " + std::to_string(size) + " distance " +
                     std::to_string(distance) + " " + name_of(t));
        ASSERT_EQ(fast.counts, plain.counts);
        EXPECT_EQ(fast.result.max_member_size, plain.result.max_member_size);
        EXPECT_EQ(fast.result.min_codeword, plain.result.min_codeword);
      }
    }
  }
}

// Two independent methods, compared where the plain search is too slow.
TEST(FastSweep, MethodsAgreeOnALargeSize) {
  for (int32_t distance = 4; distance <= 13; ++distance) {
    const Outcome dilation = sweep_with(14, distance, [] {
      return sweep_seeds_fast(VectorPath::portable, SweepMethod::dilation);
    });
    const Outcome scan = sweep_with(14, distance, [] {
      return sweep_seeds_fast(VectorPath::portable, SweepMethod::scan);
    });
    ASSERT_EQ(dilation.counts, scan.counts) << distance;
  }
}

TEST(FastSweep, MatchesThePlainSearchOnLargerSizes) {
  for (auto [size, distance] : {std::pair{10, 3}, {10, 5}, {11, 6}}) {
    const Outcome plain =
        sweep_with(size, distance, [] { return sweep_seeds(); });
    const Outcome fast =
        sweep_with(size, distance, [] { return sweep_seeds_fast(); });
    ASSERT_EQ(fast.counts, plain.counts) << size << " " << distance;
  }
}

TEST(FastSweep, ReproducesTheKnownResultsTable) {
  for (const KnownResultsRow& row : known_results) {
    for (int32_t distance = known_first_distance;
         distance <= known_last_distance; ++distance) {
      const auto [members, seed] =
          row.by_distance[distance - known_first_distance];
      for (Technique t : techniques_on_this_cpu()) {
        const Outcome fast = sweep_with(row.size, distance, [t] {
          return sweep_seeds_fast(t.path, t.method);
        });
        EXPECT_EQ(fast.result.max_member_size, members)
            << row.size << " " << distance << " " << name_of(t);
        EXPECT_EQ(fast.result.min_codeword, seed)
            << row.size << " " << distance << " " << name_of(t);
      }
    }
  }
}

TEST(MembersFrom, ListsTheCodeTheStepByStepGrowthMarks) {
  std::vector<VectorPath> paths{VectorPath::portable};
  if (avx512_available()) paths.push_back(VectorPath::avx512);
  for (int32_t size = 0; size <= 7; ++size) {
    for (int32_t distance = -1; distance <= size + 2; ++distance) {
      codeword_size = size;
      min_distance = distance;
      build_tables();
      for (int32_t seed = 0; seed < codeword_count(); ++seed) {
        grow_code(seed);
        std::vector<int32_t> marked;
        for (int32_t i = 0; i < codeword_count(); ++i) {
          if (available[i] == 1) marked.push_back(i);
        }
        restore_candidates();
        for (VectorPath path : paths) {
          ASSERT_EQ(members_from(seed, path), marked)
              << size << " " << distance << " " << seed;
        }
      }
    }
  }
}

}  // namespace
