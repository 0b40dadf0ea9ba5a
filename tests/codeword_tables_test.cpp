#include "reference/codeword_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void build_for_size(int32_t size) {
  codeword_size = size;
  build_tables();
}

std::vector<int> row_of(int32_t codeword) {
  return {codeword_bits[codeword], codeword_bits[codeword] + codeword_size};
}

TEST(CodewordTables, RowsCarryTheMostSignificantBitFirst) {
  build_for_size(3);
  EXPECT_EQ(row_of(5), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(row_of(6), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(hamming_distance(5, 6), 2);
  EXPECT_EQ(hamming_distance(0, 7), 3);
  EXPECT_EQ(hamming_distance(6, 6), 0);

  build_for_size(16);
  EXPECT_EQ(row_of(65535), std::vector<int>(16, 1));
  EXPECT_EQ(row_of(1),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(hamming_distance(0, 65535), 16);
}

TEST(CodewordTables, SmallerSizeAfterLargerLeavesNothingBehind) {
  build_for_size(6);
  for (int32_t i = 0; i < 64; ++i) {
    available[i] = 0;
    member_count[i] = 9;
  }
  build_for_size(4);
  EXPECT_EQ(codeword_count(), 16);
  for (int32_t i = 0; i < codeword_capacity; ++i) {
    ASSERT_EQ(available[i], i < 16 ? 1 : 0) << i;
    ASSERT_EQ(member_count[i], 0) << i;
  }
  // Row 15 held 0,0,1,1,1,1 at size 6; only its first four cells count now.
  EXPECT_EQ(row_of(15), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(hamming_distance(0, 15), 4);
}

TEST(CodewordTables, RestoreMarksTheSpaceAndKeepsCounts) {
  build_for_size(3);
  available[2] = 0;
  available[7] = 0;
  member_count[2] = 4;
  restore_candidates();
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(available[i], i < 8 ? 1 : 0) << i;
  EXPECT_EQ(member_count[2], 4);
}

TEST(CodewordTables, SizesBelowThreeStillFormASpace) {
  for (int32_t size : {0, 1, 2}) {
    build_for_size(size);
    EXPECT_EQ(codeword_count(), 1 << size);
    EXPECT_EQ(available[(1 << size) - 1], 1);
    EXPECT_EQ(available[1 << size], 0);
  }
  build_for_size(0);
  EXPECT_EQ(hamming_distance(0, 0), 0);
}

}  // namespace
