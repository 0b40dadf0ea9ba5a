#pragma once

// The largest independent set of a graph (no two of its vertices joined),
// found exactly where a budget of steps allows: the largest subset of a
// word list that keeps a distance is one, of the graph joining the words
// that lie too close.

#include <cstdint>
#include <vector>

struct IndependentSet {
  std::vector<int32_t> vertices;  // ascending
  bool proven = false;            // no independent set is larger
  uint64_t steps = 0;             // spent of the budget
};

// The graph has neighbours.size() vertices; neighbours[v] lists v's, each
// edge in both lists. Vertices of at most one neighbour are taken at once
// (some largest set holds them), each part of the rest is searched apart by
// branch and bound, its bound the greedy cover of the part by cliques (no
// two members share one). The same budget gives the same set on every
// machine; where it runs out the set is the largest found, not proven.
IndependentSet largest_independent_set(
    const std::vector<std::vector<int32_t>>& neighbours, uint64_t step_budget);
