// Signals sent from outside during the final wait on a terminal: every signal that ends the
// program gives the terminal its modes back and then ends it as that signal does; a stop gives
// the terminal back while the program is stopped and takes it again on continue, SIGSTOP, which
// cannot be caught, only the latter; the signals of a full file and a broken pipe do not end it.

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <termios.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/emulator.h"
#include "support/screen_text.h"

namespace {

struct SignalCase {
  std::string name;  ///< the test's name
  int number;        ///< the signal
};

/// Whether the signal is one whose default action ends a process, with or without a core file,
/// and which the program takes over to give the terminal back: every signal from 1 to SIGRTMAX
/// but those that stop or are ignored by default, and four that end by default but are the
/// program's own: SIGINT, the break key; SIGPIPE and SIGXFSZ, held back; SIGKILL, which nothing
/// can catch. The C library's own real-time signals, 32 and 33, are among them.
bool isEndingSignal(int number) {
  switch (number) {
    case SIGINT:
    case SIGKILL:
    case SIGPIPE:
    case SIGXFSZ:
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return false;
    default:
      return true;
  }
}

std::vector<SignalCase> endingSignals() {
  std::vector<SignalCase> cases;
  for (int number = 1; number <= SIGRTMAX; ++number) {
    if (isEndingSignal(number)) {
      const char* abbreviation = sigabbrev_np(number);
      cases.push_back({"Signal" + std::to_string(number) +
                           (abbreviation != nullptr ? std::string("_") + abbreviation : ""),
                       number});
    }
  }
  return cases;
}

class SignalEndingTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEndingTest, EndsByThatSignalWithTheTerminalGivenBack) {
  const SignalCase& signalCase = GetParam();
  if (kUnderEmulator && signalCase.number >= 32 && signalCase.number < SIGRTMIN + 2) {
    GTEST_SKIP() << "qemu's user mode passes each real-time signal on two lower than sent "
                    "(SIGRTMIN + 2 arrives as the target's SIGRTMIN) and keeps 32 and 33 for "
                    "itself: 32, 33, SIGRTMIN and SIGRTMIN + 1 never reach the program as "
                    "themselves";
  }
  if (kUnderEmulator && (signalCase.number == SIGILL || signalCase.number == SIGFPE)) {
    GTEST_SKIP() << "qemu's user mode takes SIGILL and SIGFPE sent from outside for faults of "
                    "its own translated code, and ends by SIGSEGV instead";
  }
  TerminalOptions options;
  // A program built with AddressSanitizer would otherwise take these signals from outside for
  // faults of its own, and report them instead of ending by them.
  options.environment.extra = {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0"};
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());

  program.session().sendSignal(signalCase.number);
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.ended && !end.exited && end.signal == signalCase.number)
      << "expected the end by signal " << signalCase.number << ", got " << end.describe();
  EXPECT_TRUE(sameModes(program.session().modesAfter(), program.session().modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest, ::testing::ValuesIn(endingSignals()),
                         CaseName());

/// Whether the terminal is in the program's key mode: single keys, no echo of its own.
bool inKeyMode(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

/// What the terminal is while the program is stopped, before the user changes it.
enum class WhileStopped : std::uint8_t {
  givenBack,         ///< the program gave it its modes back: a stop that it catches
  leftInKeyMode,     ///< SIGSTOP, which cannot be caught: the program's key mode stays
  shellPutsItsBack,  ///< SIGSTOP, and then the shell puts its own modes back, as bash does
};

struct StopCase {
  std::string name;           ///< the test's name
  int number;                 ///< the signal that stops the program
  WhileStopped whileStopped;  ///< the terminal while the program is stopped
};

class StopFromOutsideTest : public ::testing::TestWithParam<StopCase> {};

// As an interactive shell runs it: the program in a foreground process group of its own. The
// stop signal comes from outside, as from `kill -TSTP`; the program's own key mode has no stop
// key. While the program is stopped, the user changes the terminal (`stty erase ^H`): on
// continuing, the program takes its key mode from those modes, and gives them back at the end.
// After SIGSTOP, which no handler sees, only what lies beside the program's own settings is the
// user's change.
TEST_P(StopFromOutsideTest, GivesTheTerminalBackWhileStoppedAndKeepsTheUsersChanges) {
  const StopCase& stopCase = GetParam();
  TerminalOptions options;
  options.jobControl = true;
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();

  session.sendSignal(stopCase.number);
  ASSERT_EQ(session.waitForStop(), stopCase.number) << "the program did not stop";
  if (stopCase.whileStopped == WhileStopped::givenBack) {
    EXPECT_TRUE(sameModes(session.modesNow(), session.modesBefore()))
        << "the terminal's modes while the program is stopped";
  } else {
    EXPECT_TRUE(inKeyMode(session.modesNow())) << describeModes(session.modesNow());
  }
  termios changed = stopCase.whileStopped == WhileStopped::shellPutsItsBack ? session.modesBefore()
                                                                            : session.modesNow();
  changed.c_cc[VERASE] = '\b';
  ASSERT_TRUE(session.setModes(changed));
  termios expected = session.modesBefore();
  expected.c_cc[VERASE] = '\b';

  session.sendSignal(SIGCONT);
  ASSERT_TRUE(session.waitForModes([](const termios& modes) {
    return inKeyMode(modes) && modes.c_cc[VERASE] == '\b';
  })) << describeModes(session.modesNow());
  ASSERT_TRUE(session.waitForKeyWait());
  const std::size_t before = session.screen().size();
  session.type("x");
  EXPECT_TRUE(session.waitForScreen("x", before)) << "no echo after the continue";
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_TRUE(sameModes(session.modesAfter(), expected));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopFromOutsideTest,
    ::testing::Values(
        StopCase{"TerminalStop", SIGTSTP, WhileStopped::givenBack},
        StopCase{"BackgroundRead", SIGTTIN, WhileStopped::givenBack},
        StopCase{"BackgroundWrite", SIGTTOU, WhileStopped::givenBack},
        StopCase{"UncaughtStopTerminalLeftInKeyMode", SIGSTOP, WhileStopped::leftInKeyMode},
        StopCase{"UncaughtStopShellPutsItsModesBack", SIGSTOP, WhileStopped::shellPutsItsBack}),
    CaseName());

class SignalNotEndingTest : public ::testing::TestWithParam<SignalCase> {};

// A full file and a broken pipe are the program's own errors to report, never its end.
TEST_P(SignalNotEndingTest, KeepsWaitingForEnter) {
  const SignalCase& signalCase = GetParam();
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();

  session.sendSignal(signalCase.number);
  ASSERT_TRUE(session.waitForSignalTaken(signalCase.number));
  EXPECT_TRUE(session.waitForKeyWait()) << "the program no longer waits for a key";
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalNotEndingTest,
                         ::testing::Values(SignalCase{"FileSizeLimit", SIGXFSZ},
                                           SignalCase{"BrokenPipe", SIGPIPE}),
                         CaseName());

// A job started with the break ignored (`trap '' INT`, a background job of a script) keeps it
// ignored: Ctrl-C does nothing at all, and the wait goes on.
TEST(IgnoredBreakTest, InheritedIgnoredBreakKeepsControlCIgnored) {
  TerminalOptions options;
  options.childSetup = [] { return std::signal(SIGINT, SIG_IGN) != SIG_ERR; };
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();

  session.type("\x03");
  ASSERT_TRUE(session.typeKey("a"));
  EXPECT_TRUE(session.waitForKeyWait()) << "the program no longer waits for a key";
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\na\r\n"));
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
}

}  // namespace
