/*
 * Starts the tested program in a child process, on pipes or on a terminal, and lets a test wait
 * for what it does, send it signals and keys, and learn how it ended. The session constructors
 * translate their options and call start(), which throws when the program cannot be started. The
 * waits go through ProgramSession::waitUntil(), which also records the end in end_. With job
 * control a leader process stands between test and program: program_ then differs from the child's
 * pid, and the program's states come from the leader's reports.
 */
#include "program_runner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/process_state.h"

namespace {

// Uses errno as it stands, so no other call may come between the failure and this one.
[[noreturn]] void throwSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

/// A pipe whose both ends close on exec, above the standard descriptors.
void makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throwSystemError("pipe2");
  }
  for (int index = 0; index < 2; ++index) {
    // If this process runs with descriptor 0 closed, pipe2 hands out 0 as an end, where a standard
    // stream belongs. Such an end is moved to the lowest free number from 3 up; the duplicate
    // needs its own close-on-exec flag.
    if (ends[index] < 3) {
      const int moved = fcntl(ends[index], F_DUPFD_CLOEXEC, 3);
      close(ends[index]);
      ends[index] = moved;
    }
  }
}

/// Reports why the child could not become the program; the child then ends.
int failInChild(int errorPipe) {
  // Saved first, since write may change errno. start() reads these bytes as an int and throws with
  // them.
  const int error = errno;
  if (write(errorPipe, &error, sizeof error) < 0) {
    // Nothing left to tell it with.
  }
  return 127;
}

/// The session leader of a run with job control, as an interactive shell: reports the
/// program's pid, then each change of its state, until it has ended.
[[noreturn]] void leadSession(pid_t program, int statusPipe) {
  // The leader must survive the signals of the keyboard and the terminal, or nobody would report
  // the program's states. They are ignored only after the fork: an ignored signal stays ignored
  // across exec, and the program would inherit that.
  for (int signalNumber : {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP}) {
    std::signal(signalNumber, SIG_IGN);
  }
  // The pid goes first, and start() takes exactly these bytes off the pipe, so that leaderReports_
  // holds nothing but int statuses.
  if (write(statusPipe, &program, sizeof program) < 0) {
    _exit(127);
  }
  for (;;) {
    int status = 0;
    // With these flags waitpid returns for a stop and a continuation too, so only an exit or a
    // death by signal leaves the loop.
    if (waitpid(program, &status, WUNTRACED | WCONTINUED) < 0) {
      if (errno == EINTR) {
        continue;
      }
      _exit(127);
    }
    if (write(statusPipe, &status, sizeof status) < 0) {
      _exit(127);
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      _exit(0);
    }
  }
}

// A stop or continuation status matches neither branch and leaves the result as constructed;
// endOfProgram() adds the stop signal itself.
ProgramEnd endFromStatus(int status) {
  ProgramEnd end;
  if (WIFEXITED(status)) {
    end.ended = true;
    end.exited = true;
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.ended = true;
    end.signal = WTERMSIG(status);
  }
  return end;
}

}  // namespace

std::string ProgramEnd::describe() const {
  if (!ended) {
    return stopSignal == 0 ? "did not end"
                           : "did not end: stopped by signal " + std::to_string(stopSignal) + " (" +
                                 strsignal(stopSignal) + ")";
  }
  if (exited) {
    return "exit code " + std::to_string(exitCode);
  }
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

// A test that returns early, as a failed ASSERT does, leaves no program running.
ProgramSession::~ProgramSession() {
  kill();
}

void ProgramSession::start(const std::string& directory, const RunOptions& options,
                           const ChildOptions& childOptions, bool jobControl, bool ignoreHangUp) {
  // Everything the child needs is made before the fork, so that it only makes system calls.
  std::vector<std::string> variables;
  // The environment is built from nothing: apart from PATH, the test's own variables, such as its
  // locale, do not reach the program.
  const char* path = std::getenv("PATH");
  variables.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
  if (!options.environment.lang.empty()) {
    variables.push_back("LANG=" + options.environment.lang);
  }
  variables.insert(variables.end(), options.environment.extra.begin(),
                   options.environment.extra.end());
  // execve wants arrays that end with a null pointer. The pointers lead into the strings of the
  // vector, which must not change from here on.
  std::vector<char*> environmentPointers;
  environmentPointers.reserve(variables.size() + 1);
  for (std::string& variable : variables) {
    environmentPointers.push_back(variable.data());
  }
  environmentPointers.push_back(nullptr);
  // The program, or in a cross build the emulator that runs it.
#ifdef PROTEIN_REPORT_EMULATOR
  std::vector<std::string> command = {PROTEIN_REPORT_EMULATOR, PROTEIN_REPORT_BINARY};
#else
  std::vector<std::string> command = {PROTEIN_REPORT_BINARY};
#endif
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (std::string& word : command) {
    arguments.push_back(word.data());
  }
  arguments.push_back(nullptr);

  int errorPipe[2];
  makePipe(errorPipe);
  int statusPipe[2] = {-1, -1};
  if (jobControl) {
    makePipe(statusPipe);
  }
  jobControl_ = jobControl;

  child_.emplace(childOptions, [&]() -> int {
    if (ignoreHangUp) {
      std::signal(SIGHUP, SIG_IGN);
    }
    if (jobControl) {
      // From here two processes run this function: the leader stays in leadSession() for good, and
      // the program goes on to the exec below.
      const pid_t program = fork();
      if (program < 0) {
        return failInChild(errorPipe[1]);
      }
      if (program > 0) {
        // The leader never calls exec, so its copy of the write end would stay open and start()
        // would wait forever for the end of the error pipe.
        close(errorPipe[1]);
        leadSession(program, statusPipe[1]);
      }
      // The program's own process group in the foreground; SIGTTOU is held back while it
      // takes the terminal over from the leader's group.
      sigset_t terminalOutput;
      sigemptyset(&terminalOutput);
      sigaddset(&terminalOutput, SIGTTOU);
      sigprocmask(SIG_BLOCK, &terminalOutput, nullptr);
      if (setpgid(0, 0) != 0 || tcsetpgrp(STDIN_FILENO, getpid()) != 0) {
        return failInChild(errorPipe[1]);
      }
      // The signal mask survives exec, so the program would otherwise start with SIGTTOU blocked.
      sigprocmask(SIG_UNBLOCK, &terminalOutput, nullptr);
    }
    if (chdir(directory.c_str()) != 0) {
      return failInChild(errorPipe[1]);
    }
    for (const auto& [resource, value] : options.limits) {
      // Soft and hard limit are equal, so the program cannot raise its soft limit again by itself.
      const rlimit limit = {value, value};
      if (setrlimit(resource, &limit) != 0) {
        return failInChild(errorPipe[1]);
      }
    }
    if (options.childSetup && !options.childSetup()) {
      return failInChild(errorPipe[1]);
    }
    execve(arguments[0], arguments.data(), environmentPointers.data());
    return failInChild(errorPipe[1]);
  });

  // The parent's own write end must go, or the read below would not see the pipe close.
  close(errorPipe[1]);
  program_ = child_->pid();
  if (jobControl) {
    close(statusPipe[1]);
    pid_t program = -1;
    // Waits for the leader's first message. If the leader's fork failed, the pipe closes without a
    // pid, program_ stays the child's, and the error pipe tells the reason.
    if (read(statusPipe[0], &program, sizeof program) == sizeof program) {
      program_ = program;
    }
    child_->collect(statusPipe[0], &leaderReports_);
  }
  // The error pipe closes without a word when the program's exec succeeded.
  int error = 0;
  ssize_t got;
  while ((got = read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(errorPipe[0]);
  if (got > 0) {
    // Before errno is set, because the calls in here may change it.
    kill();
    errno = error;
    throwSystemError("starting " PROTEIN_REPORT_BINARY);
  }
}

bool ProgramSession::waitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout) {
  const bool holds = child_->waitUntil(condition, timeout);
  // Noted once. kill() sets the flag as well, so that a later wait does not replace the end it
  // found with the one it caused.
  if (child_->ended() && !endNoted_) {
    end_ = endOfProgram();
    endNoted_ = true;
  }
  return holds;
}

bool ProgramSession::waitForScreen(std::string_view bytes, std::size_t from,
                                   std::chrono::milliseconds timeout) {
  // Only bytes at or after the offset count, so a test can wait for a text that was already shown
  // once before.
  return waitUntil(
      [&] {
        const std::string& shown = screen();
        return shown.size() >= from && shown.find(bytes, from) != std::string::npos;
      },
      timeout);
}

// Each kind of session decides through isKeyboard() what its keyboard is: the pipe the test writes
// to, or the terminal.
bool ProgramSession::waitsForKey() const {
  return sleepsReading(program_, [&](int descriptor) { return isKeyboard(program_, descriptor); });
}

bool ProgramSession::waitForKeyWait(std::chrono::milliseconds timeout) {
  return waitUntil([&] { return waitsForKey(); }, timeout);
}

bool ProgramSession::waitForOpening(const std::string& name, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return sleepsOpening(program_, name); }, timeout);
}

bool ProgramSession::waitForDescriptorOf(const std::string& path,
                                         std::chrono::milliseconds timeout) {
  return waitUntil([&] { return hasDescriptorOf(program_, path); }, timeout);
}

std::uint64_t ProgramSession::bytesRead() const {
  return bytesReadBy(program_).value_or(0);
}

bool ProgramSession::waitForBytesRead(std::uint64_t count, std::chrono::milliseconds timeout) {
  return waitUntil([&] { return bytesRead() >= count; }, timeout);
}

bool ProgramSession::waitForSignalTaken(int signalNumber, std::chrono::milliseconds timeout) {
  // The signal must have been sent before: one never sent is not pending and passes at once. A
  // blocked signal may stay pending for long, so blocking it counts as taking it.
  return waitUntil(
      [&] {
        return !isSignalPending(program_, signalNumber) || isSignalBlocked(program_, signalNumber);
      },
      timeout);
}

int ProgramSession::waitForStop(std::chrono::milliseconds timeout) {
  int stopSignal = 0;
  waitUntil(
      [&] {
        // Only whole reports are read: with 4-byte ints, 10 bytes and one report seen, the second
        // is taken (8 <= 10) and the third waits for its other bytes (12 > 10). reportsSeen_ lasts
        // between calls, so each stop is returned once; 0 means that none came in time.
        for (; (reportsSeen_ + 1) * sizeof(int) <= leaderReports_.size(); ++reportsSeen_) {
          int status = 0;
          std::memcpy(&status, leaderReports_.data() + reportsSeen_ * sizeof(int), sizeof status);
          if (WIFSTOPPED(status)) {
            stopSignal = WSTOPSIG(status);
            // The return skips the loop's own increment.
            ++reportsSeen_;
            return true;
          }
        }
        return false;
      },
      timeout);
  return stopSignal;
}

const ProgramEnd& ProgramSession::waitForEnd(std::chrono::milliseconds timeout) {
  // The condition never holds, so the wait lasts until the child's end or the timeout. After a
  // timeout kill() fills end_, to which the returned reference leads while the session lives.
  waitUntil([] { return false; }, timeout);
  if (!child_->ended()) {
    kill();
  }
  return end_;
}

bool ProgramSession::running() {
  if (child_->ended()) {
    return false;
  }
  // A wait of no length, to note an end that came since the last wait.
  waitUntil([] { return false; }, std::chrono::milliseconds(0));
  return !child_->ended();
}

void ProgramSession::sendSignal(int signalNumber) const {
  // A pid of 0 or below would address whole process groups, and the pid of an ended program may
  // belong to another process.
  if (!child_->ended() && program_ > 0) {
    ::kill(program_, signalNumber);
  }
}

ProgramEnd ProgramSession::endOfProgram() const {
  ProgramEnd end;
  if (!jobControl_) {
    // A program killed by the test did not end by itself: the result stays empty, and describe()
    // says "did not end".
    if (!child_->killedByTest()) {
      end = endFromStatus(child_->status());
    }
  } else {
    // The leader's last report: the program's end, or the stop it was found in.
    const std::size_t reports = leaderReports_.size() / sizeof(int);
    // Twelve bytes are three 4-byte reports, the last at offset 8. It is copied out because the
    // buffer need not be aligned for an int.
    if (reports > 0) {
      int status = 0;
      std::memcpy(&status, leaderReports_.data() + (reports - 1) * sizeof(int), sizeof status);
      end = endFromStatus(status);
      if (WIFSTOPPED(status)) {
        end.stopSignal = WSTOPSIG(status);
      }
    }
  }
  end.processorTime = child_->processorTime();
  return end;
}

// The state is taken before any SIGKILL is sent; afterwards the leader could report the test's own
// kill as the program's end.
void ProgramSession::kill() {
  if (!child_ || child_->ended()) {
    return;
  }
  // What the leader has reported so far: a program that ended by itself a moment ago, or the
  // stop that it is found in.
  ProgramEnd found = jobControl_ ? endOfProgram() : ProgramEnd{};
  // The group kill finds nothing while the program has not yet made its group, so its pid gets a
  // signal too.
  if (program_ > 0 && program_ != child_->pid()) {
    // The program leads a process group of its own: whatever it started goes with it.
    ::kill(-program_, SIGKILL);
    ::kill(program_, SIGKILL);
  }
  child_->kill();
  found.processorTime = child_->processorTime();
  end_ = found;
  endNoted_ = true;
}

PipeSession::PipeSession(const std::string& directory, const PipeOptions& options) {
  ChildOptions childOptions;
  childOptions.input = options.input;
  childOptions.output = options.output;
  childOptions.errorOutput = options.errorOutput;
  start(directory, options, childOptions, false, false);
}

bool PipeSession::isKeyboard(pid_t program, int descriptor) const {
  return child().input() >= 0 && isSameFile(program, descriptor, child().input());
}

PipeRun runWithoutTerminal(const std::string& directory, std::string_view input,
                           const PipeOptions& options) {
  PipeSession session(directory, options);
  session.writeInput(input);
  // After the given bytes the program meets the end of its input, so a read for more does not
  // wait. The outputs are taken only after the end, when they are complete.
  session.closeInput();
  PipeRun run;
  run.end = session.waitForEnd();
  run.output = session.output();
  run.errorOutput = session.errorOutput();
  return run;
}

TerminalSession::TerminalSession(const std::string& directory, const TerminalOptions& options) {
  ChildOptions childOptions;
  childOptions.onTerminal = true;
  childOptions.columns = options.columns;
  childOptions.rows = options.rows;
  childOptions.extraInputModes = options.extraInputModes;
  childOptions.input = options.input;
  childOptions.output = options.output;
  childOptions.errorOutput = StandardStream::terminal;
  start(directory, options, childOptions, options.jobControl, options.ignoreHangUp);
}

bool TerminalSession::isKeyboard(pid_t program, int descriptor) const {
  return isTerminalDescriptor(program, descriptor, child().terminalDevice());
}

bool TerminalSession::typeKey(std::string_view key) {
  // Counted before typing: if the program read the key first, the target would lie too high. With
  // 10 bytes read before, a three-byte cursor key is awaited at 13.
  const std::uint64_t before = bytesRead();
  type(key);
  return waitForBytesRead(before + key.size());
}

bool TerminalSession::resize(unsigned short columns, unsigned short rows) const {
  winsize window = {};
  window.ws_col = columns;
  window.ws_row = rows;
  // A changed size makes the kernel send SIGWINCH to the terminal's foreground process group.
  return child().terminal() >= 0 && ioctl(child().terminal(), TIOCSWINSZ, &window) == 0;
}

bool TerminalSession::stopOutput() const {
  return child().terminal() >= 0 && tcflow(child().terminal(), TCOOFF) == 0;
}

bool TerminalSession::waitsWriting() const {
  const std::optional<Sleep> sleep = sleepOf(programId());
  return sleep && sleep->kind == Sleep::Kind::output &&
         std::any_of(sleep->descriptors.begin(), sleep->descriptors.end(), [&](int descriptor) {
           return isTerminalDescriptor(programId(), descriptor, child().terminalDevice());
         });
}

bool TerminalSession::setModes(const termios& modes) const {
  // TCSANOW changes the modes without waiting for pending output, which could take forever when
  // nobody reads it.
  return child().terminal() >= 0 && tcsetattr(child().terminal(), TCSANOW, &modes) == 0;
}

bool TerminalSession::waitForModes(const std::function<bool(const termios&)>& holds,
                                   std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        termios modes = {};
        return child().terminal() >= 0 && tcgetattr(child().terminal(), &modes) == 0 &&
               holds(modes);
      },
      timeout);
}
