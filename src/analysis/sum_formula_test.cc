/*
 * Checks the atom sums of a chain and the report section that prints them. The sum tests fill a
 * small table by hand, turn strings into sequences and compare the whole formula as one text, so
 * that a missing result and wrong atoms fail in the same way. The report tests write to fake sinks
 * and look at the text and the exit code.
 */
#include "analysis/sum_formula.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform_assertions.h"
#include "support/frame_fixture.h"
#include "support/protein_letters.h"

namespace {

/// "C c H h O o N n S s", or "none".
std::string formulaText(const std::optional<Formula>& formula) {
  if (!formula) {
    return "none";
  }
  return "C " + std::to_string(formula->carbon) + " H " + std::to_string(formula->hydrogen) +
         " O " + std::to_string(formula->oxygen) + " N " + std::to_string(formula->nitrogen) +
         " S " + std::to_string(formula->sulfur);
}

class SumFormulaTest : public ::testing::Test {
 protected:
  SumFormulaTest() {
    // Glycine twice over, under G and again under M at a later position.
    table[1] = {{}, 'G', 2, 5, 2, 1, 0, 75};
    table[2] = {{}, 'C', 3, 7, 2, 1, 1, 121};
    table[3] = {{}, 'M', 5, 11, 2, 1, 1, 149};
    table[4] = {{}, 'M', 2, 5, 2, 1, 0, 75};
    // Negative counts take the sums below zero.
    table[5] = {{}, 'N', -4, 0, 0, -1, 0, 0};
    table[6] = {{}, 0, 1, 1, 1, 1, 1, 0};
    // These positions take the codes 'h' to 'u' with no atoms, so code 0 belongs to position 6
    // alone and 'g' to no entry.
    for (int position = 7; position <= 20; ++position) {
      table[position].code = static_cast<unsigned char>('a' + position);
    }
  }

  AminoAcidTable table{};
};

TEST_F(SumFormulaTest, SumsTheAtomsLessOneWaterPerBond) {
  // An empty chain has -1 bonds, so taking the water away adds H 2 and O 1. The letters of "GCG"
  // give C 7 H 17 O 6 N 3 S 1, and its two bonds take off H 4 and O 2.
  const std::pair<std::string, std::string> cases[] = {
      {"", "C 0 H 2 O 1 N 0 S 0"},
      {"C", "C 3 H 7 O 2 N 1 S 1"},
      {"GG", "C 4 H 8 O 3 N 2 S 0"},
      {"GCG", "C 7 H 13 O 4 N 3 S 1"},
      {"GCGCCG", "C 15 H 26 O 7 N 6 S 3"},
      // The first entry with the code, in the table's order, gives the atoms.
      {"M", "C 5 H 11 O 2 N 1 S 1"},
      {"MM", "C 10 H 20 O 3 N 2 S 2"},
      {"N", "C -4 H 0 O 0 N -1 S 0"},
      {"NN", "C -8 H -2 O -1 N -2 S 0"},
      {std::string(1, '\0'), "C 1 H 1 O 1 N 1 S 1"},
      {"h", "C 0 H 0 O 0 N 0 S 0"},
      // A letter that no entry has: small letters, the CR of an empty line, a later code.
      {"g", "none"},
      {"GGz", "none"},
      {"G\r", "none"},
      {std::string(999, 'G') + "X", "none"},
  };
  for (const auto& [letters, formula] : cases) {
    SCOPED_TRACE("sequence \"" + letters.substr(0, 10) + "\"");
    EXPECT_EQ(formulaText(sumFormula(table, sequenceOf(letters))), formula);
  }
}

TEST_F(SumFormulaTest, ALongChainFitsThe32BitSums) {
  // 1000 * 32767 = 32767000; the 999 bonds then take 1998 from hydrogen and 999 from oxygen.
  table[1] = {{}, 'G', 32767, 32767, 32767, -32768, 32767, 0};
  table[2] = {{}, 'C', -32768, -32768, -32768, -32768, -32768, 0};
  EXPECT_EQ(formulaText(sumFormula(table, sequenceOf(std::string(1000, 'G')))),
            "C 32767000 H 32765002 O 32766001 N -32768000 S 32767000");
  EXPECT_EQ(formulaText(sumFormula(table, sequenceOf(std::string(1000, 'C')))),
            "C -32768000 H -32769998 O -32768999 N -32768000 S -32768000");
}

class ReportSumFormulaTest : public FrameFixture {
 protected:
  ReportSumFormulaTest() { openSinks(); }
};

TEST_F(ReportSumFormulaTest, TheFormulaLineGoesToBothSinksAndAnEmptyLineToTheScreen) {
  reportSumFormulaTitle(frame);
  EXPECT_EQ(fake.console.screen, "4. feladat\r\n");
  // The title is still in the result file's buffer at this point.
  EXPECT_EQ(resultFile(), "");
  // -1 means that the call returned and did not stop the program.
  ASSERT_EQ(exitCodeOf([&] { reportSumFormula(frame, Formula{4, 8, 3, 2, 0}); }), -1);
  EXPECT_EQ(fake.console.screen, "4. feladat\r\nC 4 H 8 O 3 N 2 S 0\r\n\r\n");
  EXPECT_EQ(closedResultFile(), "4. feladat\r\nC 4 H 8 O 3 N 2 S 0\r\n");
}

TEST_F(ReportSumFormulaTest, NegativeSumsAreWrittenWithTheirSign) {
  ASSERT_EQ(exitCodeOf([&] { reportSumFormula(frame, Formula{-8, -2, -1, -32768000, 0}); }), -1);
  EXPECT_EQ(fake.console.screen, "C -8 H -2 O -1 N -32768000 S 0\r\n\r\n");
}

TEST_F(ReportSumFormulaTest, WithoutAFormulaTheProgramStopsWith201AndWritesNothing) {
  reportSumFormulaTitle(frame);
  EXPECT_EQ(exitCodeOf([&] { reportSumFormula(frame, std::nullopt); }), kValueOutOfRange);
  EXPECT_EQ(fake.console.screen, "4. feladat\r\n");
  EXPECT_TRUE(stoppedWith(fake, kValueOutOfRange));
  // The buffer holds the title's 10 characters and its CR LF, and no part of a formula line.
  EXPECT_EQ(frame.resultFile.count, 12);
}

}  // namespace
