#pragma once

// What the queries answer: codes and tables of sweep results, as records
// that any front end writes in its own way.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/search.h"
#include "library/known_codes.h"

// How a code was chosen.
enum class CodeOrigin {
  largest,      // the largest code of the space, from its smallest seed
  chosen_seed,  // the code grown from a seed the user chose
  words,        // K words of the smallest size that holds them
};

struct FoundCode {
  SearchParams params;
  CodeOrigin origin;
  std::optional<int32_t> seed;   // none: the start words grown alone
  int32_t code_size;             // members of the whole code grown
  std::vector<int32_t> members;  // those shown, ascending
  // The smallest distance between two shown members; none below two.
  std::optional<int32_t> actual_min_distance;
  std::optional<int32_t> words_asked = std::nullopt;  // K of a words query
  // A(n,d), for a code of the plain space.
  std::optional<KnownSize> known = std::nullopt;
  // For a words query of the plain space: the shortest length known to hold
  // K words at the distance, and A(n,d) there.
  std::optional<int32_t> shortest_known_length = std::nullopt;
  std::optional<KnownSize> shortest_known = std::nullopt;
};

// One size and distance of a table.
struct TableCell {
  int32_t size;
  int32_t distance;
  std::optional<BestCode> best;  // none where the start words do not fit
  std::optional<KnownSize> known;

  // Whether the count reaches the best known size of any code.
  bool optimal() const {
    return best && known && best->member_count >= known->upper;
  }
};

// Cells by size, then by distance: one row of distances per size.
struct CodeTable {
  int32_t first_distance;
  int32_t last_distance;
  std::vector<TableCell> cells;
};
