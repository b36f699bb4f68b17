/*
 * Plays whole runs of the program on a fake platform, from the first screen clearing to the exit
 * code. Each test changes the fake's files or keys, calls `run`, then compares the screen, the
 * result file, standard output and the recorded events. The order of events matters as much as the
 * contents, since the terminal has to be given back before an error report is written.
 */
#include "program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/case_name.h"
#include "support/fake_platform.h"
#include "support/fake_platform_assertions.h"
#include "support/sample_files.h"
#include "support/sample_report.h"

namespace {

// A run set up to succeed: both sample inputs are present and one Enter is queued for the final
// wait. Tests take away or replace what they want to fail.
class ProgramTest : public ::testing::Test {
 protected:
  // `make_unique` value-initialises the state, which gives the zero-filled start that `runProgram`
  // expects; only the platform is then put in.
  ProgramTest() : state(std::make_unique<ProgramState>()) {
    state->frame.platform = fake.platform();
    fake.files.files["aminosav.txt"] = readSampleFile("aminosav.txt");
    fake.files.files["bsa.txt"] = readSampleFile("bsa.txt");
    fake.console.keys = {keyOf(KeyKind::enter)};
  }

  // `runProgram` never returns, so its end has to be caught to get the exit code.
  int run() {
    return exitCodeOf([&] { runProgram(*state); });
  }

  // Declared before `state`, so it is destroyed after the state that was given its platform.
  FakePlatform fake;
  std::unique_ptr<ProgramState> state;
};

TEST_F(ProgramTest, TheSampleRunWritesAllFourSectionsAndEndsWithZero) {
  // Without this check an absent sample would show up only as a puzzling difference in the report.
  ASSERT_FALSE(fake.files.files["bsa.txt"].empty()) << "examples/bsa.txt is missing";
  EXPECT_EQ(run(), 0);
  // The report, then the echo of the Enter that ends the final wait.
  EXPECT_EQ(fake.console.screen, sampleReport() + "\r\n");
  EXPECT_EQ(fake.files.files["eredmeny.txt"], resultFile(kSampleFormula));
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_EQ(fake.files.openCount(), 0);
  EXPECT_TRUE(hasInOrder(fake.events, {"start", "clear", "create eredmeny.txt", "open aminosav.txt",
                                       "open bsa.txt", "restore", "exit 0"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.front(), "start");
  EXPECT_EQ(fake.events.back(), "exit 0");
}

TEST_F(ProgramTest, TheFilesAreOpenedInTheirFixedOrderAndEachClosed) {
  ASSERT_EQ(run(), 0);
  std::vector<std::string> opens;
  int closes = 0;
  for (const std::string& request : fake.files.requests) {
    // `rfind` with position 0 matches only at the start, so it tests for a prefix.
    if (request.rfind("open", 0) == 0 || request.rfind("create", 0) == 0) {
      opens.push_back(request);
    }
    closes += request == "close";
  }
  EXPECT_EQ(opens,
            (std::vector<std::string>{"create eredmeny.txt", "open aminosav.txt", "open bsa.txt"}));
  EXPECT_EQ(closes, 3);
}

TEST_F(ProgramTest, AMissingSequenceLeavesOnlyTheFullBlocksOfTheResultFile) {
  fake.files.files.erase("bsa.txt");
  EXPECT_EQ(run(), kFileNotFound);
  const std::string written = screenUpToFormula();
  EXPECT_EQ(fake.console.screen, written);
  EXPECT_EQ(fake.files.files["eredmeny.txt"], fullBlocks(written));
  // The rest, the title "4. feladat" included, was in the result file's buffer.
  const ReportSink& resultFile = state->frame.resultFile;
  // File and buffer together must make up the whole report: the buffer holds what follows the full
  // blocks, with nothing lost or repeated.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resultFile.buffer), resultFile.count),
            written.substr(fullBlocks(written).size()));
  EXPECT_TRUE(stoppedWith(fake, kFileNotFound));
  // The terminal is given back before the report is written.
  EXPECT_TRUE(hasInOrder(fake.events, {"open bsa.txt", "restore", "stdout", "exit 2"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 2");
}

/// A "bsa.txt" that cannot be summed, and what makes it so.
struct UnsummableCase {
  const char* name;      ///< the test's name
  std::string sequence;  ///< the file's bytes
};

// One letter more than the sequence can take, in 1001 lines of three bytes.
std::string thousandAndOneLetters() {
  std::string tooLong;
  for (int i = 0; i < 1001; ++i) {
    tooLong += "G\r\n";
  }
  return tooLong;
}

class UnsummableSequenceTest : public ProgramTest,
                               public ::testing::WithParamInterface<UnsummableCase> {};

TEST_P(UnsummableSequenceTest, StopsWith201AfterTheTitle) {
  // Replaces only the sequence; the sample table stays, so the run gets as far as the title of the
  // formula section.
  fake.files.files["bsa.txt"] = GetParam().sequence;
  EXPECT_EQ(run(), kValueOutOfRange);
  EXPECT_EQ(fake.console.screen, screenUpToFormula());
  EXPECT_TRUE(stoppedWith(fake, kValueOutOfRange));
}

// The lower-case m has no entry, though M has. On the empty line the first byte is the carriage
// return, which is taken as the letter and has no entry either.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UnsummableSequenceTest,
    ::testing::Values(UnsummableCase{"LetterWithoutAnEntry", "M\r\nK\r\nm\r\nW\r\n"},
                      UnsummableCase{"EmptyLineWhoseLetterIsItsCarriageReturn", "M\r\n\r\nK\r\n"},
                      UnsummableCase{"ThousandAndFirstLetter", thousandAndOneLetters()}),
    CaseName());

TEST_F(ProgramTest, AMissingTableStopsWithAClearedScreenAndAnEmptyResultFile) {
  fake.files.files.erase("aminosav.txt");
  // The old contents must vanish even though the run fails, because the result file is created
  // before the table is opened.
  fake.files.files["eredmeny.txt"] = "from the last run";
  EXPECT_EQ(run(), kFileNotFound);
  EXPECT_EQ(fake.console.clears, 1);
  EXPECT_EQ(fake.console.screen, "");
  EXPECT_EQ(fake.files.files["eredmeny.txt"], "");
  EXPECT_TRUE(stoppedWith(fake, kFileNotFound));
}

TEST_F(ProgramTest, TheBreakKeyDuringTheReportEndsWith255) {
  // With 3 the title and two amino acids get out before the break ends the report.
  fake.console.breakAfterPasses = 3;
  EXPECT_EQ(run(), 255);
  EXPECT_EQ(fake.console.screen, "3. feladat\r\nGlicin 75\r\nAlanin 89\r\n^C\r\n");
  EXPECT_TRUE(hasInOrder(fake.events, {"show", "restore", "exit 255"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 255");
  // A break is not an error, so no report goes to standard output.
  EXPECT_EQ(fake.process.standardOutput, "");
}

}  // namespace
