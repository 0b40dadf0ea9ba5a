#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct KnownResultsRow {
  int32_t size;
  // max_member_size and min_codeword for distances 2 to 6.
  std::vector<std::pair<int32_t, int32_t>> by_distance;
};

inline constexpr int32_t known_first_distance = 2;
inline constexpr int32_t known_last_distance = 6;

// Whole-sweep results of the greedy search, sizes 3 to 12.
inline const std::vector<KnownResultsRow> known_results = {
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
