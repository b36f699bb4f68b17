/*
 * Checks that the index gives the lowest position for a code that several entries share, and 0 for
 * a byte that no entry has.
 */
#include "data/amino_acid_index.h"

#include <gtest/gtest.h>

namespace {

TEST(AminoAcidIndexTest, FindsTheFirstEntryWithTheCodeOrNone) {
  AminoAcidTable table{};
  for (int position = 1; position <= 20; ++position) {
    table[position].code = static_cast<unsigned char>('a' + position);
  }
  // The changes below take 'h', 'm' and 'u' away from positions 7, 12 and 20, so these letters
  // must give 0. Codes 0 and 255 are the ends of the byte range.
  table[3].code = 'M';
  table[7].code = 'M';
  table[9].code = 'M';
  table[20].code = 'W';
  table[12].code = 0;
  table[14].code = 255;
  table[15].code = 255;
  const AminoAcidIndex index = indexAminoAcids(table);
  const std::pair<unsigned char, int> cases[] = {
      {'M', 3}, {'W', 20}, {'b', 1}, {'t', 19}, {0, 12}, {255, 14},
      {'X', 0}, {'h', 0},  {'m', 0}, {'u', 0},  {13, 0}, {26, 0},
  };
  for (const auto& [letter, position] : cases) {
    SCOPED_TRACE(static_cast<int>(letter));
    EXPECT_EQ(findAminoAcid(index, letter), position);
  }
}

TEST(AminoAcidIndexTest, AZeroTableHasEveryEntryUnderCodeZero) {
  const AminoAcidIndex index = indexAminoAcids(AminoAcidTable{});
  EXPECT_EQ(findAminoAcid(index, 0), 1);
  for (int letter = 1; letter <= 255; ++letter) {
    EXPECT_EQ(findAminoAcid(index, static_cast<unsigned char>(letter)), 0) << letter;
  }
}

}  // namespace
