// The break key while the program is inside a request to the operating system that does not
// come back by itself: opening a FIFO that nobody writes, creating one that nobody reads, reading
// an endless input, writing the screen's lines to a standard output that nobody reads. Ctrl-C on
// a terminal, SIGINT without one, ends the program at once with exit code 255 and without a
// message of its own: no "^C", no error report.

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/process_state.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

struct RequestCase {
  std::string name;                                 ///< the test's name
  std::function<void(const TestDirectory&)> setup;  ///< the files of the run
  /// Waits until the program is inside the request; a break that came earlier would still
  /// end it with 255, but would not test the request.
  std::function<bool(ProgramSession&)> waitForRequest;
  std::string screen;  ///< code page 852 bytes shown before the request
  /// What "eredmeny.txt" holds after the break; none when it is not a plain file.
  std::optional<std::string> resultFile;
};

std::vector<RequestCase> requestCases() {
  return {
      // Opening a FIFO for reading waits for a writer: after the title "4. feladat".
      {"ProteinFileIsAFifoThatNobodyWrites",
       [](const TestDirectory& d) {
         d.copySample("aminosav.txt");
         d.makeFifo("bsa.txt");
       },
       [](ProgramSession& s) { return s.waitForOpening("bsa.txt"); }, screenUpToFormula(),
       fullBlocks(screenUpToFormula())},
      // Creating over a FIFO opens it for writing, which waits for a reader: right after the
      // clearing of the screen.
      {"ResultFileIsAFifoThatNobodyReads",
       [](const TestDirectory& d) {
         d.copySamples();
         d.makeFifo("eredmeny.txt");
       },
       [](ProgramSession& s) { return s.waitForOpening("eredmeny.txt"); }, "", std::nullopt},
      // One endless line without a line end: the reads never come to an end of the file.
      {"ProteinFileIsEndless",
       [](const TestDirectory& d) {
         d.copySample("aminosav.txt");
         d.makeSymbolicLink("bsa.txt", "/dev/zero");
       },
       [](ProgramSession& s) { return s.waitForDescriptorOf("/dev/zero"); }, screenUpToFormula(),
       fullBlocks(screenUpToFormula())},
  };
}

class FileRequestBreakTest : public ::testing::TestWithParam<std::tuple<RequestCase, Terminal>> {};

TEST_P(FileRequestBreakTest, BreakEndsTheRunAtOnceWith255) {
  const auto& [requestCase, terminal] = GetParam();
  TestDirectory directory;
  requestCase.setup(directory);

  std::optional<PipeSession> withoutTerminal;
  std::optional<TerminalSession> onTerminal;
  ProgramSession* session = nullptr;
  if (terminal == Terminal::none) {
    session = &withoutTerminal.emplace(directory.path());
  } else {
    session = &onTerminal.emplace(directory.path());
  }
  ASSERT_TRUE(requestCase.waitForRequest(*session))
      << "not inside the request; the screen shows \"" << visibleBytes(session->screen()) << "\"";
  const std::string cleared = terminal == Terminal::none ? "" : std::string(kClearScreen);
  if (onTerminal) {
    // Once shown: the terminal throws away what it has not passed on yet when Ctrl-C is typed.
    ASSERT_TRUE(session->waitForScreen(cleared + screenText(requestCase.screen)));
    onTerminal->type("\x03");
  } else {
    session->sendSignal(SIGINT);
  }
  const ProgramEnd& end = session->waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  EXPECT_EQ(visibleBytes(session->screen()),
            visibleBytes(cleared + screenText(requestCase.screen)));
  if (onTerminal) {
    EXPECT_TRUE(sameModes(onTerminal->modesAfter(), onTerminal->modesBefore()));
  }
  if (requestCase.resultFile) {
    EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
              visibleBytes(*requestCase.resultFile));
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, FileRequestBreakTest,
                         ::testing::Combine(::testing::ValuesIn(requestCases()),
                                            ::testing::Values(Terminal::none, Terminal::pseudo)),
                         [](const ::testing::TestParamInfo<FileRequestBreakTest::ParamType>& info) {
                           return std::get<0>(info.param).name + "_" +
                                  terminalName(std::get<1>(info.param));
                         });

// Without a terminal the screen's lines go to standard output. There a pipe that nobody reads
// holds their first write (made before "bsa.txt" is opened) until the break ends the run.
TEST(ScreenOutputBreakTest, BreakWhileStandardOutputWaitsEndsTheRunAtOnceWith255) {
  TestDirectory directory;
  directory.copySamples();
  PipeOptions options;
  options.output = StandardStream::pipeNotRead;
  PipeSession session(directory.path(), options);
  const pid_t program = session.programId();
  ASSERT_TRUE(session.waitUntil([&] {
    const std::optional<Sleep> sleep = sleepOf(program);
    return sleep && sleep->kind == Sleep::Kind::output &&
           std::find(sleep->descriptors.begin(), sleep->descriptors.end(), 1) !=
               sleep->descriptors.end();
  })) << "the program does not wait writing to standard output";

  session.sendSignal(SIGINT);
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  EXPECT_EQ(session.errorOutput(), "");
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(fullBlocks(screenUpToFormula())));
}

}  // namespace
