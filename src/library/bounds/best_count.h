#pragma once

// The largest count of a space's codes and how hard the best method tries:
// what the queries and the best method both build on.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/search_space.h"
#include "engine/sweep.h"
#include "library/words/errors.h"

// The largest member count of the space's codes and the smallest seed
// reaching it; without a sweep where the code of seed 0 of a whole space
// reaches the proven upper bound A(n,d).
BestCode largest_count(const SearchSpace& space, const Engine& engine,
                       const SweepProgress& progress = {});

// A proven bound on the members of every code of the space: the upper
// value of A(n,d), where the table of best known codes holds one, for any
// space of that length and distance (a limited space's codes are codes of
// that length and distance too), and of A(n,d,w) for words of one weight;
// 0 beyond the tables. A sweep given it answers the same, sooner.
int32_t member_bound(const SearchSpace& space);

// The most members a code of the space can have, proven: the member bound
// and the words the space holds. The best method stops there, and does not
// search a space for more words than it can hold.
int64_t most_members(const SearchSpace& space);

// How hard the best method tries: besides the greedy sweep and the known
// constructions, a local search of `seconds` of effort, counted in steps
// (steps_per_effort_second, about a second each on a 2024 laptop core) so
// that the same effort and seed give the same code on every machine.
inline constexpr double steps_per_effort_second = 4e8;
inline constexpr double most_effort_seconds = 86400;
struct BestEffort {
  double seconds = 2;
  uint64_t seed = 1;

  // The steps the effort buys (a day's at most).
  int64_t steps() const {
    return static_cast<int64_t>(std::min(seconds, most_effort_seconds) *
                                steps_per_effort_second);
  }
  // "2", "0.5": the seconds as given, for the sentence of how a code was
  // built.
  std::string seconds_text() const;
};
