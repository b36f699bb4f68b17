// The Windows program under wine without a console: standard input and output are pipes, and
// there is no terminal that wine could make a console of.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/wine_run.h"
#include "support/case_name.h"
#include "support/error_report.h"
#include "support/sample_report.h"

TEST(WithoutConsole, SampleShowsTheCodePage852BytesThemselvesAndWritesTheResultFile) {
  TestDirectory folder;
  folder.copySamples();
  WineRun program(folder, false);
  const std::string screen = sampleReport();
  const std::string sampleResult = resultFile(kSampleFormula);
  // The final wait comes after the whole report, once the result file is closed.
  ASSERT_TRUE(program.waitFor([&] {
    return program.output() == screen && folder.contentsOf("eredmeny.txt") == sampleResult;
  })) << program.output()
      << folder.contentsOf("eredmeny.txt") << program.errorOutput();
  program.writeInput("\r\n");
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
  // Nothing follows the report: no clearing, no echo, no error report.
  EXPECT_EQ(program.output(), screen);
}

// A byte that has no glyph but the PC's, such as a tab in a name, is written as itself, as the
// Linux build writes it to standard output in a code page 852 locale.
TEST(WithoutConsole, ControlBytesInANameAreWrittenAsThemselves) {
  TestDirectory folder;
  const std::vector<Rename> names = {{"Glicin", "G\tli\x01\x1b\x7f\x82"}};
  folder.writeFile("aminosav.txt", sampleTableWithNames(names));
  folder.copySample("bsa.txt");
  WineRun program(folder, false);
  const std::string screen = withNames(sampleReport(), names);
  ASSERT_TRUE(program.waitFor([&] { return program.output() == screen; }))
      << program.output() << program.errorOutput();
  program.writeInput("\r\n");
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
}

TEST(WithoutConsole, EndOfStandardInputEndsTheFinalWait) {
  TestDirectory folder;
  folder.copySamples();
  WineRun program(folder, false);
  program.writeInput("typed, but no line end");
  program.closeInput();
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
  EXPECT_EQ(program.output(), sampleReport());
}

namespace {

/// A run that stops with an error report.
struct FailingRun {
  const char* name;                                   ///< for the test's name
  std::function<void(const TestDirectory&)> prepare;  ///< the folder's files
  int errorNumber;                                    ///< the report's number and the exit code
  std::string shown;  ///< what the screen shows before it: code page 852 lines, CR LF ended
  /// What "eredmeny.txt" holds afterwards.
  std::function<::testing::AssertionResult(const TestDirectory&)> resultFile;
};

::testing::AssertionResult holdsFullBlocksUpToFormula(const TestDirectory& folder) {
  std::string expected = fullBlocks(screenUpToFormula());
  if (folder.contentsOf("eredmeny.txt") == expected && !expected.empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "eredmeny.txt holds \"" << folder.contentsOf("eredmeny.txt") << "\"";
}

::testing::AssertionResult isEmptyFile(const TestDirectory& folder) {
  if (folder.exists("eredmeny.txt") && !folder.isDirectory("eredmeny.txt") &&
      folder.contentsOf("eredmeny.txt").empty()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "eredmeny.txt is not an empty file";
}

class WithoutConsoleFailing : public ::testing::TestWithParam<FailingRun> {};

}  // namespace

TEST_P(WithoutConsoleFailing, StopsWithTheErrorReportAndItsExitCode) {
  const FailingRun& run = GetParam();
  TestDirectory folder;
  run.prepare(folder);
  WineRun program(folder, false);
  int exitCode = program.waitForExit();
  EXPECT_EQ(exitCode, run.errorNumber) << program.errorOutput();
  // A crash under wine ends with 5 too: the report tells the two apart.
  ASSERT_EQ(program.output().substr(0, run.shown.size()), run.shown);
  EXPECT_TRUE(isErrorReport(program.output().substr(run.shown.size()), run.errorNumber))
      << program.output();
  EXPECT_TRUE(run.resultFile(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WithoutConsoleFailing,
    ::testing::Values(
        FailingRun{"NoAminoAcidTable", [](const TestDirectory& f) { f.copySample("bsa.txt"); }, 2,
                   "", isEmptyFile},
        FailingRun{"NoProtein", [](const TestDirectory& f) { f.copySample("aminosav.txt"); }, 2,
                   screenUpToFormula(), holdsFullBlocksUpToFormula},
        FailingRun{"ResultFileIsADirectory",
                   [](const TestDirectory& f) {
                     f.copySamples();
                     f.makeDirectory("eredmeny.txt");
                   },
                   5, "",
                   [](const TestDirectory& f) {
                     return f.isDirectory("eredmeny.txt")
                                ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "the directory is gone";
                   }},
        FailingRun{"ResultFileIsReadOnly",
                   [](const TestDirectory& f) {
                     f.copySamples();
                     f.writeFile("eredmeny.txt", "from an earlier run\r\n");
                     f.setMode("eredmeny.txt", 0444);
                   },
                   5, "",
                   [](const TestDirectory& f) {
                     return f.contentsOf("eredmeny.txt") == "from an earlier run\r\n"
                                ? ::testing::AssertionSuccess()
                                : ::testing::AssertionFailure() << "eredmeny.txt was changed";
                   }},
        FailingRun{"CountIsNoNumber",
                   [](const TestDirectory& f) {
                     f.writeFile("aminosav.txt", sampleTableWithLine(2, "12x"));
                     f.copySample("bsa.txt");
                   },
                   106, "", isEmptyFile},
        FailingRun{"MoreThan1000Letters",
                   [](const TestDirectory& f) {
                     f.copySample("aminosav.txt");
                     std::string letters;
                     for (int i = 0; i < 1001; ++i) {
                       letters += "A\r\n";
                     }
                     f.writeFile("bsa.txt", letters);
                   },
                   201, screenUpToFormula(), holdsFullBlocksUpToFormula}),
    CaseName());
