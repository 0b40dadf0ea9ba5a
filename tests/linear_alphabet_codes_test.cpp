// Codes built from parity checks over a field: their sizes against the
// published tables of A_q(n,d), and their distance measured pair by pair
// here, apart from how they were built.

#include "library/constructions/linear_alphabet_codes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "library/bounds/known_codes.h"

namespace {

// The positions where two words of `length` symbols of q differ.
int32_t symbols_apart(int32_t a, int32_t b, int32_t q, int32_t length) {
  int32_t apart = 0;
  for (int32_t i = 0; i < length; ++i, a /= q, b /= q) apart += a % q != b % q;
  return apart;
}

struct LinearCell {
  int32_t q, n, d;
  int32_t size;  // what the construction reaches
};

}  // namespace

// Hamming codes and their shortenings over GF(3), GF(4) and GF(5), the
// partial spreads of lines that give A_4(7,3) >= 512 and A_4(8,3) >= 2048,
// the ternary Golay code and its shortening, an MDS code over GF(8).
TEST(LinearAlphabetCodes, ReachThePublishedSizesKeepingTheDistance) {
  const std::vector<LinearCell> cells = {
      {3, 4, 3, 9},    {4, 5, 3, 64},   {4, 4, 3, 16}, {5, 6, 3, 625},
      {4, 7, 3, 512},  {4, 8, 3, 2048}, {4, 7, 5, 32}, {4, 6, 4, 64},
      {3, 11, 5, 729}, {3, 10, 5, 243}, {2, 7, 3, 16}, {8, 4, 3, 64},
  };
  const KnownCodes& known = KnownCodes::built_in();
  for (const LinearCell& cell : cells) {
    const std::string name = "q=" + std::to_string(cell.q) +
                             " n=" + std::to_string(cell.n) +
                             " d=" + std::to_string(cell.d);
    LinearCodeAim aim;
    if (const auto bound = known.alphabet_size_of(cell.q, cell.n, cell.d)) {
      aim.at_most = bound->upper;
    }
    const auto code = linear_alphabet_code(cell.q, cell.n, cell.d, aim);
    ASSERT_TRUE(code.has_value()) << name;
    const std::vector<int32_t>& words = code->members;
    EXPECT_EQ(static_cast<int32_t>(words.size()), cell.size) << name;
    if (const auto bound = known.alphabet_size_of(cell.q, cell.n, cell.d)) {
      EXPECT_LE(static_cast<int64_t>(words.size()), bound->upper) << name;
    }
    int32_t space_words = 1;
    for (int32_t k = 0; k < cell.n; ++k) space_words *= cell.q;
    int32_t nearest = cell.n;
    for (std::size_t i = 0; i < words.size(); ++i) {
      ASSERT_LT(words[i], space_words) << name;
      if (i > 0) {
        ASSERT_LT(words[i - 1], words[i]) << name;
      }
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        nearest = std::min(nearest,
                           symbols_apart(words[i], words[j], cell.q, cell.n));
      }
    }
    EXPECT_GE(nearest, cell.d) << name;
  }
}

// Alphabets of no field, and codes no larger than asked, give nothing.
TEST(LinearAlphabetCodes, NothingWhereNoFieldOrNoLargerCode) {
  EXPECT_FALSE(linear_alphabet_code(6, 4, 3, {}).has_value());
  EXPECT_FALSE(linear_alphabet_code(10, 3, 2, {}).has_value());
  EXPECT_FALSE(linear_alphabet_code(4, 5, 3, {.larger_than = 64}).has_value());
  EXPECT_FALSE(linear_alphabet_code(4, 5, 6, {}).has_value());
}
