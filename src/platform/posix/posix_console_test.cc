#include "platform/posix/posix_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/child_process.h"
#include "support/emulator.h"
#include "support/key_description.h"
#include "support/process_state.h"

// Each test runs the console in a child process: on a pseudo-terminal that is
// its controlling terminal, or with no terminal at all; its standard input
// and output are pipes of the test's. The child reports through its exit code
// (0 for all well, else the number of the check that failed) and through lines
// on its standard error, where a failed check of several also says which in
// words; the test reads the terminal's side.

namespace {

/// Writes a line to the test, from the child.
void report(const std::string& text) {
  std::string line = text + "\n";
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
    _exit(120);
  }
}

/// A child on a terminal of `width` columns, or without one; its standard streams are pipes.
ChildOptions childOptions(bool onTerminal, unsigned short width = 80) {
  ChildOptions options;
  options.onTerminal = onTerminal;
  options.columns = width;
  options.rows = 24;
  return options;
}

/// Waits until the child has reported `line`.
testing::AssertionResult reported(ChildProcess& child, const std::string& line) {
  if (child.waitUntil([&] { return child.errorOutput().find(line) != std::string::npos; })) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "no \"" << line << "\" in \"" << child.errorOutput() << "\"";
}

/// Waits for the child to end, and whether it ended with `code`.
testing::AssertionResult endsWith(ChildProcess& child, int code) {
  if (!child.waitForEnd()) {
    return testing::AssertionFailure() << "the child hung";
  }
  if (WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == code) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << describeStatus(child.status());
}

/// Why a test that must see the child's wait for a key is skipped under an emulator.
constexpr const char* kWaitUnseenUnderEmulator =
    "the child's system calls in /proc are the emulator's, numbered for the build machine: this "
    "test, built for the target, cannot see the wait for a key";

/// Waits until the child sleeps in its wait for a key on its controlling terminal.
bool waitsForAKey(ChildProcess& child) {
  return child.waitUntil([&] {
    return sleepsReading(child.pid(), [&](int descriptor) {
      return isTerminalDescriptor(child.pid(), descriptor, child.terminalDevice());
    });
  });
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

using Handler = void (*)(int);

Handler handlerOf(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

/// Reads keys until Enter or the end, reporting each, keeping characters in a line as the final
/// wait does, echoing them, and erasing on Backspace.
void reportKeysUntilEnter(PosixConsole& console) {
  LineInput line{};
  for (;;) {
    Key key = console.readKey();
    report(describe(key) + (console.breakPending() ? " break" : ""));
    if (key.kind == KeyKind::character && line.type(key)) {
      console.echo(key, line);
    } else if (key.kind == KeyKind::backspace && line.count() > 0) {
      console.eraseEchoed(line);
      line.erase();
    }
    if (key.kind == KeyKind::enter || key.kind == KeyKind::endOfInput || console.breakPending()) {
      return;
    }
  }
}

void show(PosixConsole& console, const std::string& bytes) {
  console.show(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

// Every check runs, and each that fails reports itself in words on the child's standard error.
TEST(PosixConsoleOnTerminal, RunLeavesTheTerminalsModesAndSignalsAsFound) {
  ChildProcess child(childOptions(true), [] {
    bool allHeld = true;
    auto check = [&](bool holds, const char* what) {
      if (!holds) {
        report(std::string("failed: ") + what);
        allHeld = false;
      }
    };
    int terminal = open("/dev/tty", O_RDWR);
    termios before{};
    termios during{};
    termios after{};
    tcgetattr(terminal, &before);
    signal(SIGHUP, SIG_IGN);  // as under nohup
    Handler interruptBefore = handlerOf(SIGINT);
    Handler terminateBefore = handlerOf(SIGTERM);

    PosixConsole console;
    console.start();
    tcgetattr(terminal, &during);
    check((during.c_lflag & (ICANON | ECHO | IEXTEN)) == 0,
          "during the run, no line editing, echo or extended input");
    check((during.c_lflag & ISIG) != 0, "during the run, the keys still raise signals");
    check((during.c_iflag & (IXON | ICRNL)) == 0,
          "during the run, no flow control and no carriage return made a newline");
    check((during.c_oflag & (ONLCR | OCRNL | ONOCR)) == 0 &&
              (during.c_oflag | ONLCR | OCRNL | ONOCR) == (before.c_oflag | ONLCR | OCRNL | ONOCR),
          "during the run, no newline translation and the other output modes unchanged");
    check(during.c_cc[VSUSP] == _POSIX_VDISABLE && during.c_cc[VQUIT] == _POSIX_VDISABLE,
          "during the run, no suspend and no quit key");
    check(during.c_cc[VMIN] == 1 && during.c_cc[VTIME] == 0,
          "during the run, a read waits for one byte with no timeout");
    check(handlerOf(SIGINT) != interruptBefore && handlerOf(SIGTERM) != terminateBefore,
          "during the run, SIGINT and SIGTERM have the program's handlers");
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    check(sigismember(&blocked, SIGPIPE) == 1 && sigismember(&blocked, SIGXFSZ) == 1,
          "during the run, SIGPIPE and SIGXFSZ are held back");
    check(handlerOf(SIGHUP) == SIG_IGN, "during the run, an ignored SIGHUP stays ignored");
    struct sigaction interrupt {};
    sigaction(SIGINT, nullptr, &interrupt);
    check((interrupt.sa_flags & SA_RESTART) == 0,
          "during the run, a break does not restart the wait it cuts short");

    console.restore();
    console.restore();
    tcgetattr(terminal, &after);
    check(sameModes(before, after), "after two restores, the terminal's modes are as found");
    // The process ends right after: its own signal handling ends with it.
    check(handlerOf(SIGHUP) == SIG_IGN, "after the restores, an ignored SIGHUP stays ignored");
    return allHeld ? 0 : 1;
  });
  EXPECT_TRUE(endsWith(child, 0)) << child.errorOutput();
  EXPECT_EQ(child.errorOutput(), "");
}

TEST(PosixConsoleOnTerminal, EndWithoutRestoreStillGivesTheModesBack) {
  ChildProcess child(childOptions(true), []() -> int {
    PosixConsole console;
    console.start();
    report("started");
    std::exit(3);  // as a failure stop would end the process
  });
  ASSERT_TRUE(reported(child, "started\n"));
  EXPECT_TRUE(endsWith(child, 3));
  EXPECT_TRUE(sameModes(child.modesBefore(), child.modesAfter()));
}

TEST(PosixConsoleOnTerminal, TerminationSignalRestoresTheModesAndEndsByThatSignal) {
  for (int ending : {SIGTERM, SIGHUP}) {
    ChildProcess child(childOptions(true), [] {
      PosixConsole console;
      console.start();
      report("started");
      reportKeysUntilEnter(console);
      return 0;
    });
    ASSERT_TRUE(reported(child, "started\n"));
    EXPECT_FALSE(sameModes(child.modesBefore(), child.modesNow()));
    kill(child.pid(), ending);
    ASSERT_TRUE(child.waitForEnd()) << "the child hung";
    EXPECT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == ending)
        << "signal " << ending << ": " << describeStatus(child.status());
    EXPECT_TRUE(sameModes(child.modesBefore(), child.modesAfter())) << "signal " << ending;
  }
}

TEST(PosixConsoleOnTerminal, ScreenGoesToTheTerminalNotToStandardOutput) {
  ChildProcess child(childOptions(true, 10), [] {
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    PosixConsole console;
    console.start();
    console.clearScreen();
    show(console, "3. feladat\r\n");
    show(console,
         "\x82\x1b"
         "ab\n");
    show(console, "\r\n12345678\r\n");
    console.restore();
    return 0;
  });
  EXPECT_TRUE(endsWith(child, 0));
  // Line ends arrive as written, though the terminal had ONLCR on; the title
  // is as wide as the terminal, so an empty row follows it.
  EXPECT_EQ(child.terminalOutput(),
            "\x1b[H\x1b[2J"
            "3. feladat\r\n\r\n"
            "é←ab\x1b"
            "D"
            "\r\n"
            "12345678\r\n");
  EXPECT_EQ(child.output(), "");
}

// The window's new size comes with SIGWINCH; the next pass follows the new width.
TEST(PosixConsoleOnTerminal, ResizedWindowsWidthHoldsForWhatFollows) {
  ChildProcess child(childOptions(true, 10), [] {
    setenv("LANG", "C.UTF-8", 1);
    PosixConsole console;
    console.start();
    show(console, "abcd\r\n");
    const int terminal = open("/dev/tty", O_RDWR);
    winsize narrower{};
    narrower.ws_col = 4;
    narrower.ws_row = 24;
    ioctl(terminal, TIOCSWINSZ, &narrower);  // the kernel sends the terminal's group SIGWINCH
    show(console, "abcd\r\n");
    console.restore();
    return 0;
  });
  EXPECT_TRUE(endsWith(child, 0));
  EXPECT_EQ(child.terminalOutput(), "abcd\r\nabcd\r\n\r\n");
}

// A resize during the wait for a key wakes it with no key, and the width it took holds for the
// echo that follows, with no key in between.
TEST(PosixConsoleOnTerminal, ResizeWakesTheWaitForAKeyWhichTakesTheNewWidth) {
  if (kUnderEmulator) {
    GTEST_SKIP() << kWaitUnseenUnderEmulator;
  }
  ChildProcess child(childOptions(true), [] {
    setenv("LANG", "C.UTF-8", 1);
    PosixConsole console;
    console.start();
    report("started");
    report(describe(console.readKey()));
    const Key x = {KeyKind::character, 1, {'x', 0, 0, 0}};
    LineInput line{};
    for (int i = 0; i < 5; ++i) {
      line.type(x);
      console.echo(x, line);
    }
    console.restore();
    return 0;
  });
  ASSERT_TRUE(reported(child, "started\n"));
  ASSERT_TRUE(waitsForAKey(child));
  winsize narrower{};
  narrower.ws_col = 4;
  narrower.ws_row = 24;
  ASSERT_EQ(ioctl(child.terminal(), TIOCSWINSZ, &narrower), 0);
  ASSERT_TRUE(reported(child, "started\n<\n"));
  EXPECT_TRUE(endsWith(child, 0));
  EXPECT_EQ(child.terminalOutput(), "xxxx\r\nx");
}

TEST(PosixConsoleOnTerminal, ReadsKeysOneAtATimeAndEchoesThem) {
  ChildProcess child(childOptions(true), [] {
    setenv("LC_ALL", "hu_HU.UTF-8", 1);
    PosixConsole console;
    console.start();
    report("started");
    reportKeysUntilEnter(console);
    console.restore();
    return 0;
  });
  ASSERT_TRUE(reported(child, "started\n"));
  // Ctrl-Z and Ctrl-\ neither suspend nor end the program; Ctrl-S freezes nothing.
  child.type(
      "a\x1b[A\xc3\xa9\x7f\x1a\x1c\x13"
      "b");
  ASSERT_TRUE(reported(child, "started\na\n<\né\nB\n<\n<\n<\nb\n"));
  // A lone ESC is no key once the rest of a sequence fails to come, and the wait goes on.
  child.type("\x1b");
  ASSERT_TRUE(reported(child, "b\n<\n"));
  child.type("c\r");
  EXPECT_TRUE(endsWith(child, 0));
  EXPECT_EQ(child.errorOutput(), "started\na\n<\né\nB\n<\n<\n<\nb\n<\nc\nE\n");
  EXPECT_EQ(child.terminalOutput(), "aé\b \bbc");
}

TEST(PosixConsoleOnTerminal, BreakKeyWakesTheWaitForAKey) {
  if (kUnderEmulator) {
    GTEST_SKIP() << kWaitUnseenUnderEmulator;
  }
  ChildProcess child(childOptions(true), [] {
    PosixConsole console;
    console.start();
    report("started");
    reportKeysUntilEnter(console);
    bool pending = console.breakPending();
    console.discardTypeAhead();
    console.restore();
    return pending ? 0 : 1;
  });
  ASSERT_TRUE(reported(child, "started\n"));
  ASSERT_TRUE(waitsForAKey(child));
  child.type("\x03");
  EXPECT_TRUE(endsWith(child, 0));
  EXPECT_EQ(child.errorOutput(), "started\n< break\n");
}

TEST(PosixConsoleOnTerminal, BreakMarkedBeforeTheWaitIsNotSleptThrough) {
  ChildProcess child(childOptions(true), [] {
    PosixConsole console;
    console.start();
    raise(SIGINT);
    Key key = console.readKey();
    console.restore();
    return key.kind == KeyKind::ignored && console.breakPending() ? 0 : 1;
  });
  EXPECT_TRUE(endsWith(child, 0));
}

TEST(PosixConsoleWithoutTerminal, ScreenGoesToStandardOutputTranslated) {
  ChildProcess child(childOptions(false), [] {
    setenv("LANG", "hu_HU.ISO-8859-2", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    PosixConsole console;
    console.start();
    console.clearScreen();
    show(console, "\x82\x1b\xb0 \r\n");
    LineInput line{};
    Key typed{KeyKind::character, 1, {'x', 0, 0, 0}};
    line.type(typed);
    console.echo(typed, line);
    console.echo(Key{KeyKind::enter, 0, {0, 0, 0, 0}}, line);
    console.eraseEchoed(line);
    console.discardTypeAhead();
    console.restore();
    return 0;
  });
  EXPECT_TRUE(endsWith(child, 0));
  // Cleared, echoed and erased nothing; the line in Latin-2, "?" for what it lacks.
  EXPECT_EQ(child.output(), "\xe9?? \r\n");
}

TEST(PosixConsoleWithoutTerminal, VanishedReaderOfStandardOutputLosesOnlyTheBytes) {
  ChildProcess child(childOptions(false), [] {
    PosixConsole console;
    console.start();
    report("started");
    char go;
    if (read(0, &go, 1) != 1)
      return 1;
    show(console, "3. feladat\r\n");
    report("alive");
    console.restore();
    return 0;
  });
  ASSERT_TRUE(reported(child, "started\n"));
  child.closeOutput();
  child.writeInput("g");
  EXPECT_TRUE(reported(child, "alive\n"));
  EXPECT_TRUE(endsWith(child, 0));
}

TEST(PosixConsoleWithoutTerminal, FinalWaitReadsOneLineOfStandardInput) {
  ChildProcess child(childOptions(false), [] {
    PosixConsole console;
    console.start();
    report("started");
    reportKeysUntilEnter(console);
    // What follows the line is left for whoever reads standard input next.
    char rest[8] = {};
    ssize_t count = read(0, rest, sizeof rest);
    report(std::string(rest, count > 0 ? static_cast<std::size_t>(count) : 0));
    reportKeysUntilEnter(console);
    close(0);
    reportKeysUntilEnter(console);
    console.restore();
    return 0;
  });
  ASSERT_TRUE(reported(child, "started\n"));
  child.writeInput("ab\ncd");
  child.closeInput();
  EXPECT_TRUE(endsWith(child, 0));
  EXPECT_EQ(child.errorOutput(), "started\n<\n<\nE\ncd\n$\n$\n");
  EXPECT_EQ(child.output(), "");
}
