#pragma once

// Codes over an alphabet built as the words a parity-check matrix sends to
// zero. Over q = 2, 4, 8 or 16 symbols each symbol is k bits, and the code
// is linear over GF(2) (an additive code: its k columns a symbol's block);
// over a prime q it is linear over GF(q) (one column a symbol). A word
// keeps the distance D from every other where every D - 1 blocks of
// columns are linearly independent: for D = 3 over GF(q) the columns are
// the points of a projective space (Hamming codes and their shortenings),
// over GF(4) the blocks are disjoint lines (a partial spread).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct LinearAlphabetCode {
  std::vector<int32_t> members;  // word numbers in base q, ascending
  int32_t field;                 // 2 or the prime q
  int32_t checks;                // rows of the parity-check matrix
  // "a code linear over GF(3) (5 parity checks)", "an additive code ...".
  std::string description;
};

// Which codes are worth looking for: more than `larger_than` words (what is
// found already), at most `at_most` (a proven bound: no matrix is sought
// whose code would pass it).
struct LinearCodeAim {
  int64_t larger_than = 1;
  int64_t at_most = std::numeric_limits<int64_t>::max();
  uint64_t random_seed = 1;
};

// The largest code of `length` symbols of q at `distance` found by choosing
// the parity-check matrix's columns at random (reproducibly, from the
// aim's seed), block by block, starting again where a block finds no
// place; nothing where q is neither a prime nor a power of 2, or where no
// code of the aim's sizes was found.
std::optional<LinearAlphabetCode> linear_alphabet_code(
    int32_t symbols, int32_t length, int32_t distance,
    const LinearCodeAim& aim);
