#include "platform/posix_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "support/key_description.h"

// Each test runs the console in a child process: on a pseudo-terminal that is
// its controlling terminal, or with no terminal at all. The child reports
// through its exit code (0 for all well, else the number of the check that
// failed) and through a report pipe; the test reads the terminal's side.

namespace {

/// A child process and the ends of its terminal and pipes that the test
/// holds; ends the child, if it still runs, and closes them all at the end.
struct Child {
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&& other) noexcept { *this = std::move(other); }
  Child& operator=(Child&& other) noexcept {
    std::swap(pid, other.pid);
    std::swap(master, other.master);
    std::swap(slave, other.slave);
    std::swap(report, other.report);
    std::swap(input, other.input);
    std::swap(output, other.output);
    std::swap(initialModes, other.initialModes);
    return *this;
  }
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (int descriptor : {master, slave, report, input, output}) {
      if (descriptor >= 0) {
        close(descriptor);
      }
    }
  }

  pid_t pid = -1;          ///< the child, until it has been waited for
  int master = -1;         ///< the terminal, as the user's side sees it; -1 without one
  int slave = -1;          ///< the terminal, for looking at its modes from outside
  int report = -1;         ///< what the child writes to its report pipe
  int input = -1;          ///< the child's standard input, without a terminal
  int output = -1;         ///< the child's standard output
  termios initialModes{};  ///< the terminal's modes before the child started
};

constexpr int kReportDescriptor = 3;

/// Writes a line to the report pipe, from the child.
void report(const std::string& text) {
  std::string line = text + "\n";
  if (write(kReportDescriptor, line.data(), line.size()) < 0) {
    _exit(120);
  }
}

/// Runs `body` in a child; with `onTerminal`, a new pseudo-terminal of
/// `width` columns is its controlling terminal, else it has none. Its standard
/// input and output are pipes, so that the test sees what goes there.
template <typename Body>
Child startChild(bool onTerminal, Body body, int width = 80) {
  Child child;
  int reportPipe[2];
  int inputPipe[2];
  int outputPipe[2];
  if (pipe(reportPipe) != 0 || pipe(inputPipe) != 0 || pipe(outputPipe) != 0) {
    ADD_FAILURE() << "no pipes";
    return child;
  }
  if (onTerminal) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(width);
    if (openpty(&child.master, &child.slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return child;
    }
    tcgetattr(child.slave, &child.initialModes);
  }
  child.pid = fork();
  if (child.pid == 0) {
    // Whatever the test runner was started with, the run begins with the defaults.
    for (int number : {SIGINT, SIGPIPE, SIGTERM, SIGHUP}) {
      signal(number, SIG_DFL);
    }
    setsid();
    if (onTerminal) {
      close(child.master);
      if (ioctl(child.slave, TIOCSCTTY, 0) != 0) {
        _exit(121);
      }
      close(child.slave);
    }
    dup2(inputPipe[0], 0);
    dup2(outputPipe[1], 1);
    dup2(reportPipe[1], kReportDescriptor);
    for (int descriptor :
         {reportPipe[0], reportPipe[1], inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1]}) {
      if (descriptor > kReportDescriptor) {
        close(descriptor);
      }
    }
    _exit(body());
  }
  close(reportPipe[1]);
  close(inputPipe[0]);
  close(outputPipe[1]);
  child.report = reportPipe[0];
  child.input = inputPipe[1];
  child.output = outputPipe[0];
  return child;
}

/// Reads what `descriptor` gives until `wanted` is in it, it ends, or time is up.
std::string readUntil(int descriptor, const std::string& wanted, int milliseconds = 5000) {
  std::string got;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (got.find(wanted) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    pollfd wait = {descriptor, POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) <= 0) {
      break;
    }
    char buffer[256];
    ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count <= 0) {
      break;
    }
    got.append(buffer, static_cast<std::size_t>(count));
  }
  return got;
}

/// Waits for the child to end and gives its status; kills it if it has not ended in time.
int waitFor(Child& child, int milliseconds = 5000) {
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (waitpid(child.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &status, 0);
      ADD_FAILURE() << "the child hung";
      break;
    }
    usleep(5000);
  }
  child.pid = -1;
  return status;
}

testing::AssertionResult exitedWith(int status, int code) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == code) {
    return testing::AssertionSuccess();
  }
  if (WIFEXITED(status)) {
    return testing::AssertionFailure() << "exit code " << WEXITSTATUS(status);
  }
  return testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
}

void sendBytes(int descriptor, const std::string& bytes) {
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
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

/// Reads keys until Enter or the end, reporting each, echoing characters and erasing on Backspace.
void reportKeysUntilEnter(PosixConsole& console) {
  for (;;) {
    Key key = console.readKey();
    report(describe(key) + (console.breakPending() ? " break" : ""));
    if (key.kind == KeyKind::character) {
      console.echo(key);
    } else if (key.kind == KeyKind::backspace) {
      console.eraseEchoed();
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

TEST(PosixConsoleOnTerminal, RunLeavesTheTerminalsModesAndSignalsAsFound) {
  Child child = startChild(true, [] {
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
    if ((during.c_lflag & (ICANON | ECHO | IEXTEN)) != 0)
      return 1;
    if ((during.c_lflag & ISIG) == 0)
      return 2;
    if ((during.c_iflag & (IXON | ICRNL)) != 0)
      return 3;
    if ((during.c_oflag & (ONLCR | OCRNL | ONOCR)) != 0 ||
        (during.c_oflag | ONLCR | OCRNL | ONOCR) != (before.c_oflag | ONLCR | OCRNL | ONOCR))
      return 4;
    if (during.c_cc[VSUSP] != _POSIX_VDISABLE || during.c_cc[VQUIT] != _POSIX_VDISABLE)
      return 5;
    if (during.c_cc[VMIN] != 1 || during.c_cc[VTIME] != 0)
      return 6;
    if (handlerOf(SIGINT) == interruptBefore || handlerOf(SIGTERM) == terminateBefore)
      return 7;
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    if (sigismember(&blocked, SIGPIPE) != 1 || sigismember(&blocked, SIGXFSZ) != 1)
      return 8;
    if (handlerOf(SIGHUP) != SIG_IGN)
      return 9;
    struct sigaction interrupt {};
    sigaction(SIGINT, nullptr, &interrupt);
    if ((interrupt.sa_flags & SA_RESTART) != 0)
      return 10;

    console.restore();
    console.restore();
    tcgetattr(terminal, &after);
    if (!sameModes(before, after))
      return 11;
    // The process ends right after: its own signal handling ends with it.
    if (handlerOf(SIGHUP) != SIG_IGN)
      return 12;
    return 0;
  });
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}

TEST(PosixConsoleOnTerminal, EndWithoutRestoreStillGivesTheModesBack) {
  Child child = startChild(true, []() -> int {
    PosixConsole console;
    console.start();
    report("started");
    std::exit(3);  // as a failure stop would end the process
  });
  ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
  EXPECT_TRUE(exitedWith(waitFor(child), 3));
  termios after{};
  ASSERT_EQ(tcgetattr(child.slave, &after), 0);
  EXPECT_TRUE(sameModes(child.initialModes, after));
}

TEST(PosixConsoleOnTerminal, TerminationSignalRestoresTheModesAndEndsByThatSignal) {
  for (int ending : {SIGTERM, SIGHUP}) {
    Child child = startChild(true, [] {
      PosixConsole console;
      console.start();
      report("started");
      reportKeysUntilEnter(console);
      return 0;
    });
    ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
    termios during{};
    ASSERT_EQ(tcgetattr(child.slave, &during), 0);
    EXPECT_FALSE(sameModes(child.initialModes, during));
    kill(child.pid, ending);
    int status = waitFor(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending) << "signal " << ending;
    termios after{};
    ASSERT_EQ(tcgetattr(child.slave, &after), 0);
    EXPECT_TRUE(sameModes(child.initialModes, after)) << "signal " << ending;
  }
}

TEST(PosixConsoleOnTerminal, ScreenGoesToTheTerminalNotToStandardOutput) {
  Child child = startChild(
      true,
      [] {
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
      },
      10);
  // Line ends arrive as written, though the terminal had ONLCR on; the title
  // is as wide as the terminal, so an empty row follows it.
  std::string expected =
      "\x1b[H\x1b[2J"
      "3. feladat\r\n\r\n"
      "é←ab\x1b"
      "D"
      "\r\n"
      "12345678\r\n";
  EXPECT_EQ(readUntil(child.master, expected), expected);
  EXPECT_EQ(readUntil(child.output, "(to its end)"), "");
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}

TEST(PosixConsoleOnTerminal, ReadsKeysOneAtATimeAndEchoesThem) {
  Child child = startChild(true, [] {
    setenv("LC_ALL", "hu_HU.UTF-8", 1);
    PosixConsole console;
    console.start();
    report("started");
    reportKeysUntilEnter(console);
    console.restore();
    return 0;
  });
  ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
  // Ctrl-Z and Ctrl-\ neither suspend nor end the program; Ctrl-S freezes nothing.
  sendBytes(child.master,
            "a\x1b[A\xc3\xa9\x7f\x1a\x1c\x13"
            "b");
  EXPECT_EQ(readUntil(child.report, "b\n"), "a\n<\né\nB\n<\n<\n<\nb\n");
  // A lone ESC is no key, and the wait goes on.
  sendBytes(child.master, "\x1b");
  usleep(200000);
  sendBytes(child.master, "c\r");
  EXPECT_EQ(readUntil(child.report, "E\n"), "<\nc\nE\n");
  EXPECT_EQ(readUntil(child.master, "c"), "aé\b \bbc");
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}

TEST(PosixConsoleOnTerminal, BreakKeyWakesTheWaitForAKey) {
  Child child = startChild(true, [] {
    PosixConsole console;
    console.start();
    report("started");
    reportKeysUntilEnter(console);
    bool pending = console.breakPending();
    console.discardTypeAhead();
    console.restore();
    return pending ? 0 : 1;
  });
  ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
  usleep(50000);
  sendBytes(child.master, "\x03");
  EXPECT_EQ(readUntil(child.report, "break\n"), "< break\n");
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}

TEST(PosixConsoleOnTerminal, BreakMarkedBeforeTheWaitIsNotSleptThrough) {
  Child child = startChild(true, [] {
    PosixConsole console;
    console.start();
    raise(SIGINT);
    Key key = console.readKey();
    console.restore();
    return key.kind == KeyKind::ignored && console.breakPending() ? 0 : 1;
  });
  EXPECT_TRUE(exitedWith(waitFor(child, 3000), 0));
}

TEST(PosixConsoleWithoutTerminal, ScreenGoesToStandardOutputTranslated) {
  Child child = startChild(false, [] {
    setenv("LANG", "hu_HU.ISO-8859-2", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    PosixConsole console;
    console.start();
    console.clearScreen();
    show(console, "\x82\x1b\xb0 \r\n");
    console.echo(Key{KeyKind::character, 1, {'x', 0, 0, 0}});
    console.echo(Key{KeyKind::enter, 0, {0, 0, 0, 0}});
    console.eraseEchoed();
    console.discardTypeAhead();
    console.restore();
    return 0;
  });
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
  // Cleared, echoed and erased nothing; the line in Latin-2, "?" for what it lacks.
  EXPECT_EQ(readUntil(child.output, "(to its end)"), "\xe9?? \r\n");
}

TEST(PosixConsoleWithoutTerminal, VanishedReaderOfStandardOutputLosesOnlyTheBytes) {
  Child child = startChild(false, [] {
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
  ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
  close(child.output);
  child.output = -1;
  sendBytes(child.input, "g");
  EXPECT_EQ(readUntil(child.report, "alive\n"), "alive\n");
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}

TEST(PosixConsoleWithoutTerminal, FinalWaitReadsOneLineOfStandardInput) {
  Child child = startChild(false, [] {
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
  ASSERT_EQ(readUntil(child.report, "started\n"), "started\n");
  sendBytes(child.input, "ab\ncd");
  close(child.input);
  child.input = -1;
  EXPECT_EQ(readUntil(child.report, "$\n$\n"), "<\n<\nE\ncd\n$\n$\n");
  EXPECT_EQ(readUntil(child.output, "never", 500), "");
  EXPECT_TRUE(exitedWith(waitFor(child), 0));
}
