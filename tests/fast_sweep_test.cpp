#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_search.h"
#include "codeword_tables.h"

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
      const Outcome plain = sweep_with(size, distance, [] { return sweep_seeds(); });
      for (Technique t : techniques_on_this_cpu()) {
        const Outcome fast = sweep_with(size, distance, [t] {
          return sweep_seeds_fast(t.path, t.method);
        });
        SCOPED_TRACE("size " + std::to_string(size) + " distance " +
                     std::to_string(distance) + " " + name_of(t));
        ASSERT_EQ(fast.counts, plain.counts);
        EXPECT_EQ(fast.result.max_member_size, plain.result.max_member_size);
        EXPECT_EQ(fast.result.min_codeword, plain.result.min_codeword);
      }
    }
  }
}

TEST(FastSweep, MatchesThePlainSearchOnLargerSizes) {
  for (auto [size, distance] : {std::pair{10, 3}, {10, 5}, {11, 6}}) {
    const Outcome plain = sweep_with(size, distance, [] { return sweep_seeds(); });
    const Outcome fast = sweep_with(size, distance, [] { return sweep_seeds_fast(); });
    ASSERT_EQ(fast.counts, plain.counts) << size << " " << distance;
  }
}

struct TableRow {
  int32_t size;
  std::vector<std::pair<int32_t, int32_t>> by_distance;  // distances 2..6
};

// max_member_size / min_codeword of whole sweeps, distances 2 to 6.
const std::vector<TableRow> known_results = {
    {3, {{4, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}}},
    {4, {{8, 0}, {2, 0}, {2, 0}, {1, 0}, {1, 0}}},
    {5, {{16, 0}, {4, 0}, {2, 0}, {2, 0}, {1, 0}}},
    {6, {{32, 0}, {8, 0}, {4, 0}, {2, 0}, {2, 0}}},
    {7, {{64, 0}, {16, 0}, {8, 0}, {2, 0}, {2, 0}}},
    {8, {{128, 0}, {17, 31}, {16, 0}, {4, 0}, {2, 0}}},
    {9, {{256, 0}, {32, 0}, {17, 63}, {6, 256}, {4, 0}}},
    {10, {{512, 0}, {64, 0}, {32, 0}, {12, 256}, {6, 512}}},
    {11, {{1024, 0}, {128, 0}, {64, 0}, {24, 256}, {12, 512}}},
    {12, {{2048, 0}, {256, 0}, {128, 0}, {26, 415}, {24, 512}}},
};

TEST(FastSweep, ReproducesTheKnownResultsTable) {
  for (const TableRow& row : known_results) {
    for (int32_t distance = 2; distance <= 6; ++distance) {
      const auto [members, seed] = row.by_distance[distance - 2];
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

}  // namespace
