// Standard input, output and error closed at the start, and standard output a pipe whose reader
// has gone: the result file holds only its own lines, whatever descriptor it gets, and the run
// ends with its own exit code.

#include <string>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

struct ClosedCase {
  std::string name;  ///< the test's name
  bool inputClosed;  ///< standard input closed too; else a pipe with a line end in it
  bool errorClosed;  ///< standard error closed too; else a pipe
};

class ClosedStandardStreamsTest : public ::testing::TestWithParam<ClosedCase> {};

// Without a terminal the screen is standard output: with it closed, the screen's lines are
// lost, and none of them may land in the result file. A closed standard input ends the final
// wait at once.
TEST_P(ClosedStandardStreamsTest, ResultFileHoldsOnlyItsOwnLines) {
  const ClosedCase& closedCase = GetParam();
  TestDirectory directory;
  directory.copySamples();
  PipeOptions options;
  options.output = StandardStream::closed;
  options.input = closedCase.inputClosed ? StandardStream::closed : StandardStream::pipe;
  options.errorOutput = closedCase.errorClosed ? StandardStream::closed : StandardStream::pipe;

  const PipeRun run = runWithoutTerminal(directory.path(), "\n", options);

  EXPECT_TRUE(run.end.exited && run.end.exitCode == 0) << run.end.describe();
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStandardStreamsTest,
                         ::testing::Values(ClosedCase{"Output", false, false},
                                           ClosedCase{"OutputAndInput", true, false},
                                           ClosedCase{"OutputAndError", false, true},
                                           ClosedCase{"OutputInputAndError", true, true}),
                         CaseName());

class ClosedStandardOutputOnTerminalTest : public ::testing::TestWithParam<bool> {};

// On a terminal the screen is the terminal, and standard output gets only the error report:
// with standard output closed, the report is lost, and it must not land in the result file.
// Standard input closed as well leaves descriptor 1 the first free one for a file.
TEST_P(ClosedStandardOutputOnTerminalTest, ErrorReportStaysOutOfTheResultFile) {
  TestDirectory directory;
  directory.copySample("aminosav.txt");
  TerminalOptions options;
  options.output = StandardStream::closed;
  options.input = GetParam() ? StandardStream::closed : StandardStream::terminal;
  TerminalSession session(directory.path(), options);

  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 2) << end.describe();
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(fullBlocks(screenUpToFormula())));
}

INSTANTIATE_TEST_SUITE_P(Streams, ClosedStandardOutputOnTerminalTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "OutputAndInput" : "Output";
                         });

class VanishedReaderTest : public ::testing::TestWithParam<Terminal> {};

// The error report goes to a pipe whose reader has gone: the report is lost, the exit code is
// still the error number.
TEST_P(VanishedReaderTest, ErrorStopStillEndsWithItsNumber) {
  const Terminal terminal = GetParam();
  TestDirectory directory;
  directory.copySample("bsa.txt");

  if (terminal == Terminal::none) {
    PipeOptions options;
    options.output = StandardStream::pipeWithoutReader;
    const PipeRun run = runWithoutTerminal(directory.path(), "", options);
    EXPECT_TRUE(run.end.exited && run.end.exitCode == 2) << run.end.describe();
    return;
  }
  TerminalOptions options;
  options.output = StandardStream::pipeWithoutReader;
  TerminalSession session(directory.path(), options);
  const ProgramEnd& end = session.waitForEnd();
  EXPECT_TRUE(end.exited && end.exitCode == 2) << end.describe();
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Terminals, VanishedReaderTest,
                         ::testing::Values(Terminal::none, Terminal::outputRedirected),
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           return terminalName(info.param);
                         });

}  // namespace
