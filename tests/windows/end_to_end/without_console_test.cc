// The Windows program under wine without a console: standard input and output are pipes, and
// there is no terminal that wine could make a console of.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sample_report.h"
#include "wine_run.h"

namespace {

/// The sample table with one line (from 0) replaced.
std::string sampleTableWithLine(std::size_t index, const std::string& text) {
  std::string table = readSampleFile("aminosav.txt");
  std::size_t start = 0;
  for (std::size_t line = 0; line < index; ++line) {
    start = table.find('\n', start) + 1;
  }
  std::size_t end = table.find_first_of("\r\n", start);
  return table.replace(start, end - start, text);
}

}  // namespace

TEST(WithoutConsole, SampleShowsTheCodePage852BytesThemselvesAndWritesTheResultFile) {
  TestDirectory folder;
  folder.copySamples();
  WineRun program(folder, false);
  const std::vector<std::string> lines = sampleReportLines();
  const std::string screen = crLfLines(lines, lines.size());
  const std::string resultFile = crLfLines(lines, kResultFileLines);
  // The final wait comes after the whole report, once the result file is closed.
  ASSERT_TRUE(program.waitFor([&] {
    return program.output() == screen && folder.contentsOf("eredmeny.txt") == resultFile;
  })) << program.output()
      << folder.contentsOf("eredmeny.txt") << program.errorOutput();
  program.writeInput("\r\n");
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
  // Nothing follows the report: no clearing, no echo, no error report.
  EXPECT_EQ(program.output(), screen);
}

TEST(WithoutConsole, EndOfStandardInputEndsTheFinalWait) {
  TestDirectory folder;
  folder.copySamples();
  WineRun program(folder, false);
  program.writeInput("typed, but no line end");
  program.closeInput();
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
  const std::vector<std::string> lines = sampleReportLines();
  EXPECT_EQ(program.output(), crLfLines(lines, lines.size()));
}

namespace {

/// A run that stops with an error report.
struct FailingRun {
  const char* name;                                   ///< for the test's name
  std::function<void(const TestDirectory&)> prepare;  ///< the folder's files
  int errorNumber;                                    ///< the report's number and the exit code
  std::size_t linesShown;                             ///< report lines on the screen before it
  /// What "eredmeny.txt" holds afterwards.
  std::function<::testing::AssertionResult(const TestDirectory&)> resultFile;
};

void PrintTo(const FailingRun& run, std::ostream* out) {
  *out << run.name;
}

::testing::AssertionResult holdsFullBlocksUpToFormula(const TestDirectory& folder) {
  std::string expected = fullBlocks(crLfLines(sampleReportLines(), kLinesUpToFormula));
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
  std::string shown = crLfLines(sampleReportLines(), run.linesShown);
  ASSERT_EQ(program.output().substr(0, shown.size()), shown);
  EXPECT_TRUE(isErrorReport(program.output().substr(shown.size()), run.errorNumber))
      << program.output();
  EXPECT_TRUE(run.resultFile(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WithoutConsoleFailing,
    ::testing::Values(
        FailingRun{"NoAminoAcidTable", [](const TestDirectory& f) { f.copySample("bsa.txt"); }, 2,
                   0, isEmptyFile},
        FailingRun{"NoProtein", [](const TestDirectory& f) { f.copySample("aminosav.txt"); }, 2,
                   kLinesUpToFormula, holdsFullBlocksUpToFormula},
        FailingRun{"ResultFileIsADirectory",
                   [](const TestDirectory& f) {
                     f.copySamples();
                     f.makeDirectory("eredmeny.txt");
                   },
                   5, 0,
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
                   5, 0,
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
                   106, 0, isEmptyFile},
        FailingRun{"MoreThan1000Letters",
                   [](const TestDirectory& f) {
                     f.copySample("aminosav.txt");
                     std::string letters;
                     for (int i = 0; i < 1001; ++i) {
                       letters += "A\r\n";
                     }
                     f.writeFile("bsa.txt", letters);
                   },
                   201, kLinesUpToFormula, holdsFullBlocksUpToFormula}),
    [](const ::testing::TestParamInfo<FailingRun>& info) { return std::string(info.param.name); });
