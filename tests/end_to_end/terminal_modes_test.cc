// The terminal's modes: single keys without the terminal's echo during the final wait, and
// exactly the modes of before the start after every way the program can end.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <termios.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

struct EndingCase {
  std::string name;                ///< the test's name
  std::vector<std::string> files;  ///< the sample files there; a missing one stops the run
  bool reachesFinalWait;           ///< it waits for Enter before it is ended
  std::function<void(TerminalSession&)> endIt;  ///< what ends the wait
  int exitCode;                                 ///< the exit code; -1: ended by the signal, any way
};

std::vector<EndingCase> endingCases() {
  const std::vector<std::string> both = {"aminosav.txt", "bsa.txt"};
  const auto nothing = [](TerminalSession&) {};
  return {
      {"Enter", both, true, [](TerminalSession& s) { s.type("\r"); }, 0},
      {"ControlC", both, true, [](TerminalSession& s) { s.type("\x03"); }, 255},
      {"Terminate", both, true, [](TerminalSession& s) { s.sendSignal(SIGTERM); }, -1},
      {"HangUp", both, true, [](TerminalSession& s) { s.sendSignal(SIGHUP); }, -1},
      {"ErrorStopBeforeTheReport", {"bsa.txt"}, false, nothing, 2},
      {"ErrorStopWithinTheReport", {"aminosav.txt"}, false, nothing, 2},
  };
}

class TerminalModesTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TerminalModesTest, ModesAreGivenBackAtTheEnd) {
  const EndingCase& ending = GetParam();
  TestDirectory directory;
  for (const std::string& file : ending.files) {
    directory.copySample(file);
  }
  TerminalSession session(directory.path());

  if (ending.reachesFinalWait) {
    ASSERT_TRUE(session.waitForScreen(screenText(cysteineLine(12))))
        << visibleBytes(session.screen());
    ASSERT_TRUE(session.waitForKeyWait()) << "the program does not wait for a key";
    const termios waiting = session.modesNow();
    EXPECT_EQ(waiting.c_lflag & ICANON, 0u) << describeModes(waiting);
    EXPECT_EQ(waiting.c_lflag & ECHO, 0u) << describeModes(waiting);
  }
  ending.endIt(session);
  const ProgramEnd& end = session.waitForEnd();

  ASSERT_TRUE(end.ended) << end.describe();
  if (ending.exitCode >= 0) {
    EXPECT_TRUE(end.exited && end.exitCode == ending.exitCode) << end.describe();
  }
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalModesTest, ::testing::ValuesIn(endingCases()),
                         CaseName());

// A terminal set to strip the eighth bit of its input (`stty istrip`) would break every typed
// UTF-8 character: the key mode takes whole bytes, and the user's setting comes back at the end.
TEST(KeyModeTest, TypedUtf8ArrivesWholeOnATerminalThatStripsTheEighthBit) {
  TerminalOptions options;
  options.extraInputModes = ISTRIP;
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());

  ASSERT_TRUE(program.session().typeKey("\xC3\xA9"));
  program.session().type("\r");
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\n\xC3\xA9\r\n"));
  EXPECT_NE(program.session().modesBefore().c_iflag & ISTRIP, 0U);
  EXPECT_TRUE(sameModes(program.session().modesAfter(), program.session().modesBefore()));
}

}  // namespace
