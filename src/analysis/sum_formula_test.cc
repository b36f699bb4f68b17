#include "analysis/sum_formula.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"

namespace {

class SumFormulaTest : public FrameFixture {
 protected:
  SumFormulaTest() {
    openSinks();
    // Glycine twice over, under G and again under M at a later position.
    table[1] = {{}, 'G', 2, 5, 2, 1, 0, 75};
    table[2] = {{}, 'C', 3, 7, 2, 1, 1, 121};
    table[3] = {{}, 'M', 5, 11, 2, 1, 1, 149};
    table[4] = {{}, 'M', 2, 5, 2, 1, 0, 75};
    table[5] = {{}, 'N', -4, 0, 0, -1, 0, 0};
    for (int position = 6; position <= 20; ++position) {
      table[position].code = static_cast<unsigned char>('a' + position);
    }
  }

  /// Runs the section on "bsa.txt" holding `letters`, one per line.
  int report(const std::string& letters) {
    std::string file;
    for (char letter : letters) {
      file += std::string(1, letter) + "\r\n";
    }
    addFile("bsa.txt", file);
    return exitCodeOf([&] { reportSumFormula(frame, table, sequence); });
  }

  AminoAcidTable table{};
  ProteinSequence sequence{};
};

TEST_F(SumFormulaTest, SumsTheAtomsLessOneWaterPerBond) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "C 0 H 2 O 1 N 0 S 0"},       {"C", "C 3 H 7 O 2 N 1 S 1"},
      {"GG", "C 4 H 8 O 3 N 2 S 0"},     {"GCG", "C 7 H 13 O 4 N 3 S 1"},
      {"M", "C 5 H 11 O 2 N 1 S 1"},     {"N", "C -4 H 0 O 0 N -1 S 0"},
      {"NN", "C -8 H -2 O -1 N -2 S 0"},
  };
  for (const auto& [letters, formula] : cases) {
    SCOPED_TRACE("sequence \"" + letters + "\"");
    fake.console.screen.clear();
    frame.ioStatus = 0;
    sequence = ProteinSequence{};
    ASSERT_EQ(report(letters), -1);
    EXPECT_EQ(fake.console.screen, "4. feladat\r\n" + formula + "\r\n\r\n");
    EXPECT_EQ(sequence.length, static_cast<int>(letters.size()));
  }
}

TEST_F(SumFormulaTest, TheResultFileGetsTheTitleAndTheFormulaLineOnly) {
  ASSERT_EQ(report("GG"), -1);
  EXPECT_EQ(closedResultFile(), "4. feladat\r\nC 4 H 8 O 3 N 2 S 0\r\n");
  EXPECT_EQ(fake.files.openCount(), 0);
}

TEST_F(SumFormulaTest, ALongChainFitsThe32BitSums) {
  table[1] = {{}, 'G', 32767, 32767, 32767, -32768, 32767, 0};
  ASSERT_EQ(report(std::string(1000, 'G')), -1);
  EXPECT_EQ(fake.console.screen,
            "4. feladat\r\nC 32767000 H 32765002 O 32766001 N -32768000 S 32767000\r\n\r\n");
}

TEST_F(SumFormulaTest, ALetterThatNoEntryHasStopsWith201BeforeTheFormula) {
  for (const std::string letters : {"GzG", "G\r"}) {
    SCOPED_TRACE(letters);
    fake.console.screen.clear();
    fake.process.standardOutput.clear();
    EXPECT_EQ(report(letters), kValueOutOfRange);
    EXPECT_EQ(fake.console.screen, "4. feladat\r\n");
    EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 201 at ");
  }
}

TEST_F(SumFormulaTest, AMissingSequenceStopsAfterTheTitles) {
  EXPECT_EQ(exitCodeOf([&] { reportSumFormula(frame, table, sequence); }), kFileNotFound);
  EXPECT_EQ(fake.console.screen, "4. feladat\r\n");
  EXPECT_EQ(frame.resultFile.count, 12);
}

}  // namespace
