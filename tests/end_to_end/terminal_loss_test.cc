// The terminal taken away during the final wait, as when the window of a terminal emulator is
// closed: the program ends soon, and does not spin on a keyboard that is gone.

#include <chrono>
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

using std::chrono::milliseconds;

/// More processor time than this, from the start to the end, is a loop that does not wait:
/// the whole sample run takes a few milliseconds, some tens with the sanitizers.
constexpr std::chrono::microseconds kMostProcessorTime = milliseconds(500);

struct LossCase {
  std::string name;   ///< the test's name
  bool ignoreHangUp;  ///< SIGHUP ignored from the start, as under nohup
};

class TerminalLossTest : public ::testing::TestWithParam<LossCase> {};

// The kernel hangs the terminal up when the master side's last descriptor is closed, whoever
// else holds the terminal itself open (here the test does): the session leader, which the
// program is, gets SIGHUP, and reads of the terminal find its end from then on.
TEST_P(TerminalLossTest, EndsSoonWithoutSpinning) {
  const LossCase& loss = GetParam();
  TestDirectory directory;
  directory.copySamples();
  TerminalOptions options;
  options.ignoreHangUp = loss.ignoreHangUp;
  TerminalSession session(directory.path(), options);
  ASSERT_TRUE(session.waitForScreen(screenText(cysteineLine(12))))
      << visibleBytes(session.screen());
  ASSERT_TRUE(session.waitForKeyWait()) << "the program does not wait for a key";

  session.closeMaster();
  const ProgramEnd& end = session.waitForEnd();

  // Also a program that had to be killed shows whether it waited or spun until then.
  EXPECT_LT(end.processorTime, kMostProcessorTime)
      << "user and system time " << end.processorTime.count() << " us";
  ASSERT_TRUE(end.ended) << end.describe();
  if (loss.ignoreHangUp) {
    // The keyboard has come to its end: the wait is over as after Enter.
    EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  } else {
    EXPECT_TRUE((end.exited && end.exitCode == 0) || end.signal == SIGHUP) << end.describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalLossTest,
                         ::testing::Values(LossCase{"HangUpSignal", false},
                                           LossCase{"HangUpIgnored", true}),
                         CaseName());

}  // namespace
