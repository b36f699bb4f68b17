#include "program_runner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

/// How long the outputs may take to arrive in full after the program has ended.
constexpr std::chrono::milliseconds kDrainTimeout{2000};

/// How often a wait looks again at the program and the terminal's modes.
constexpr int kPollMilliseconds = 10;

[[noreturn]] void throwSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void setCloseOnExec(int descriptor) {
  fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
}

void setNonBlocking(int descriptor) {
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

/// A pipe whose both ends close on exec, so that only descriptors dup2'ed into place reach
/// the program.
void makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throwSystemError("pipe2");
  }
}

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

/// Writes all bytes, going on after partial writes; gives up when the reader is gone.
void writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN) {
        pollfd ready = {descriptor, POLLOUT, 0};
        poll(&ready, 1, kPollMilliseconds);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

/// A program that writes to a pipe whose reader has gone must not kill the test with SIGPIPE.
void ignoreBrokenPipes() {
  static const bool ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

/// The program starts with the signal handling of a fresh login: the test runner may have been
/// started with some signals ignored (nohup, a background job) or blocked, and both would be
/// passed on through exec.
void resetSignals() {
  for (int signal_number :
       {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM, SIGPIPE, SIGCHLD}) {
    std::signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

/// Descriptors that the test runner passed on without close-on-exec must not reach the
/// program: they would count against its open file limit.
void closeOthersOnExec() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
      fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    }
  }
}

/// Reports why the child could not become the program, then ends the child.
[[noreturn]] void failInChild(int error_pipe) {
  const int error = errno;
  if (write(error_pipe, &error, sizeof error) < 0) {
    // Nothing left to tell it with.
  }
  _exit(127);
}

std::chrono::microseconds processorTimeOf(const rusage& usage) {
  const auto microseconds = [](const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
  };
  return microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

ProgramEnd endFromStatus(int status) {
  ProgramEnd end;
  end.ended = true;
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  } else if (WIFSTOPPED(status)) {
    end.stopped = true;
    end.signal = WSTOPSIG(status);
  }
  return end;
}

/// A cooked terminal as a login shell leaves it: line editing, echo, the signal keys, CR read
/// as LF, LF written as CR LF.
termios cookedModes(int terminal) {
  termios modes = {};
  if (tcgetattr(terminal, &modes) != 0) {
    throwSystemError("tcgetattr");
  }
  modes.c_iflag = ICRNL | IXON | IUTF8;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_cflag = CS8 | CREAD | HUPCL;
  modes.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG | IEXTEN;
  modes.c_cc[VINTR] = 0x03;
  modes.c_cc[VQUIT] = 0x1C;
  modes.c_cc[VERASE] = 0x7F;
  modes.c_cc[VKILL] = 0x15;
  modes.c_cc[VEOF] = 0x04;
  modes.c_cc[VSUSP] = 0x1A;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  cfsetispeed(&modes, B38400);
  cfsetospeed(&modes, B38400);
  return modes;
}

}  // namespace

std::string ProgramEnd::describe() const {
  if (!ended) {
    return "did not end";
  }
  if (exited) {
    return "exit code " + std::to_string(exit_code);
  }
  if (stopped) {
    return "stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

ProgramSession::~ProgramSession() {
  kill();
  for (Stream& stream : streams_) {
    closeIfOpen(stream.descriptor);
  }
  closeIfOpen(status_pipe_);
}

void ProgramSession::start(const std::string& directory, const ProgramEnvironment& environment,
                           int open_file_limit, const std::function<bool()>& child_setup,
                           bool job_control) {
  ignoreBrokenPipes();

  // Everything the child needs is made before the fork, so that it only makes system calls.
  std::vector<std::string> variables;
  const char* path = std::getenv("PATH");
  variables.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
  if (!environment.lang.empty()) {
    variables.push_back("LANG=" + environment.lang);
  }
  variables.insert(variables.end(), environment.extra.begin(), environment.extra.end());
  std::vector<char*> environment_pointers;
  environment_pointers.reserve(variables.size() + 1);
  for (std::string& variable : variables) {
    environment_pointers.push_back(variable.data());
  }
  environment_pointers.push_back(nullptr);
  std::string binary = PROTEIN_REPORT_BINARY;
  char* arguments[] = {binary.data(), nullptr};
  const rlimit file_limit = {static_cast<rlim_t>(open_file_limit),
                             static_cast<rlim_t>(open_file_limit)};

  int error_pipe[2];
  makePipe(error_pipe);
  int status_pipe[2] = {-1, -1};
  if (job_control) {
    makePipe(status_pipe);
  }

  child_ = fork();
  if (child_ < 0) {
    throwSystemError("fork");
  }
  if (child_ == 0) {
    resetSignals();
    // A session of its own: no controlling terminal unless child_setup makes one.
    if (setsid() < 0 || !child_setup()) {
      failInChild(error_pipe[1]);
    }
    closeOthersOnExec();
    if (job_control) {
      const pid_t program = fork();
      if (program < 0) {
        failInChild(error_pipe[1]);
      }
      if (program > 0) {
        // The session leader, as a shell: reports the program's pid and how it ended.
        close(error_pipe[1]);
        for (int signal_number : {SIGINT, SIGQUIT, SIGTSTP, SIGHUP, SIGTTOU}) {
          std::signal(signal_number, SIG_IGN);
        }
        if (write(status_pipe[1], &program, sizeof program) < 0) {
          _exit(127);
        }
        int status = 0;
        while (waitpid(program, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
        if (write(status_pipe[1], &status, sizeof status) < 0) {
          _exit(127);
        }
        if (WIFSTOPPED(status)) {
          ::kill(program, SIGKILL);
          waitpid(program, &status, 0);
        }
        _exit(0);
      }
      // The program's own process group in the foreground; SIGTTOU is held back while it
      // takes the terminal over from the leader's group.
      sigset_t terminal_output;
      sigemptyset(&terminal_output);
      sigaddset(&terminal_output, SIGTTOU);
      sigprocmask(SIG_BLOCK, &terminal_output, nullptr);
      if (setpgid(0, 0) != 0 || tcsetpgrp(STDIN_FILENO, getpid()) != 0) {
        failInChild(error_pipe[1]);
      }
      sigprocmask(SIG_UNBLOCK, &terminal_output, nullptr);
    }
    if (chdir(directory.c_str()) != 0) {
      failInChild(error_pipe[1]);
    }
    if (open_file_limit > 0 && setrlimit(RLIMIT_NOFILE, &file_limit) != 0) {
      failInChild(error_pipe[1]);
    }
    execve(arguments[0], arguments, environment_pointers.data());
    failInChild(error_pipe[1]);
  }

  close(error_pipe[1]);
  program_ = child_;
  if (job_control) {
    close(status_pipe[1]);
    status_pipe_ = status_pipe[0];
    pid_t program = -1;
    if (read(status_pipe_, &program, sizeof program) == sizeof program) {
      program_ = program;
    }
  }
  // The error pipe closes without a word when the program's exec succeeded.
  int error = 0;
  ssize_t got;
  while ((got = read(error_pipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(error_pipe[0]);
  if (got > 0) {
    kill();
    errno = error;
    throwSystemError("starting " PROTEIN_REPORT_BINARY);
  }
}

void ProgramSession::collect(int descriptor, std::string* sink) {
  setNonBlocking(descriptor);
  streams_.push_back({descriptor, sink});
}

void ProgramSession::closeCollected(int descriptor) {
  readAvailable(0);
  for (Stream& stream : streams_) {
    if (stream.descriptor == descriptor) {
      closeIfOpen(stream.descriptor);
    }
  }
}

bool ProgramSession::checkEnded(bool block) {
  if (reaped_) {
    return true;
  }
  int status = 0;
  // With job control the leader's usage holds the program's, which it has reaped.
  rusage usage = {};
  pid_t result;
  while ((result = wait4(child_, &status, (block ? 0 : WNOHANG) | WUNTRACED, &usage)) < 0 &&
         errno == EINTR) {
  }
  if (result != child_) {
    return false;
  }
  if (status_pipe_ < 0) {
    if (WIFSTOPPED(status)) {
      // A suspended program would hang the test: note how it stopped, then get rid of it.
      ::kill(child_, SIGKILL);
      int ignored;
      wait4(child_, &ignored, 0, &usage);
    }
    end_ = endFromStatus(status);
  } else {
    int program_status = 0;
    if (read(status_pipe_, &program_status, sizeof program_status) == sizeof program_status) {
      end_ = endFromStatus(program_status);
    }
  }
  end_.processor_time = processorTimeOf(usage);
  reaped_ = true;
  return true;
}

void ProgramSession::readAvailable(int wait_milliseconds) {
  std::vector<pollfd> ready;
  for (const Stream& stream : streams_) {
    if (stream.descriptor >= 0) {
      ready.push_back({stream.descriptor, POLLIN, 0});
    }
  }
  if (ready.empty()) {
    if (wait_milliseconds > 0) {
      poll(nullptr, 0, wait_milliseconds);
    }
    return;
  }
  if (poll(ready.data(), ready.size(), wait_milliseconds) <= 0) {
    return;
  }
  for (Stream& stream : streams_) {
    const auto found = std::find_if(ready.begin(), ready.end(), [&](const pollfd& entry) {
      return entry.fd == stream.descriptor;
    });
    if (found == ready.end() || found->revents == 0) {
      continue;
    }
    char buffer[65536];
    const ssize_t got = read(stream.descriptor, buffer, sizeof buffer);
    if (got > 0) {
      stream.sink->append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The end of a pipe, or EIO from a terminal that nobody holds open any more.
      closeIfOpen(stream.descriptor);
    }
  }
}

void ProgramSession::drain(Clock::time_point deadline) {
  while (Clock::now() < deadline &&
         std::any_of(streams_.begin(), streams_.end(),
                     [](const Stream& stream) { return stream.descriptor >= 0; })) {
    readAvailable(kPollMilliseconds);
  }
}

bool ProgramSession::pump(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    if (condition()) {
      return true;
    }
    if (reaped_) {
      return false;
    }
    if (checkEnded(false)) {
      onEnd();
      drain(Clock::now() + kDrainTimeout);
      return condition();
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    readAvailable(kPollMilliseconds);
  }
}

bool ProgramSession::waitForScreen(std::string_view bytes, std::size_t from,
                                   std::chrono::milliseconds timeout) {
  return pump(
      [&] { return screen_.size() >= from && screen_.find(bytes, from) != std::string::npos; },
      timeout);
}

void ProgramSession::idle(std::chrono::milliseconds duration) {
  pump([] { return false; }, duration);
}

const ProgramEnd& ProgramSession::waitForEnd(std::chrono::milliseconds timeout) {
  pump([] { return false; }, timeout);
  if (!reaped_) {
    kill();
    onEnd();
    drain(Clock::now() + kDrainTimeout);
  }
  return end_;
}

bool ProgramSession::running() {
  if (reaped_) {
    return false;
  }
  return !pump([] { return false; }, std::chrono::milliseconds(0)) && !reaped_;
}

void ProgramSession::sendSignal(int signal_number) const {
  if (!reaped_ && program_ > 0) {
    ::kill(program_, signal_number);
  }
}

void ProgramSession::kill() {
  if (child_ <= 0 || reaped_) {
    return;
  }
  // Each is the leader of its process group: whatever it started goes with it.
  if (program_ > 0 && program_ != child_) {
    ::kill(-program_, SIGKILL);
    ::kill(program_, SIGKILL);
  }
  ::kill(-child_, SIGKILL);
  ::kill(child_, SIGKILL);
  int ignored;
  rusage usage = {};
  while (wait4(child_, &ignored, 0, &usage) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  end_ = ProgramEnd{};
  end_.processor_time = processorTimeOf(usage);
}

PipeSession::PipeSession(const std::string& directory, const PipeOptions& options) {
  int input[2] = {-1, -1};
  int output[2];
  int error_output[2];
  if (options.standard_input == StandardInput::kPipe) {
    makePipe(input);
  }
  makePipe(output);
  makePipe(error_output);
  const StandardInput standard_input = options.standard_input;
  start(
      directory, options.environment, options.open_file_limit,
      [&] {
        if (standard_input == StandardInput::kPipe) {
          if (dup2(input[0], STDIN_FILENO) < 0) {
            return false;
          }
        } else if (standard_input == StandardInput::kNullDevice) {
          const int null_device = open("/dev/null", O_RDONLY);
          if (null_device < 0 || dup2(null_device, STDIN_FILENO) < 0) {
            return false;
          }
          close(null_device);
        } else {
          close(STDIN_FILENO);
        }
        return dup2(output[1], STDOUT_FILENO) >= 0 && dup2(error_output[1], STDERR_FILENO) >= 0;
      },
      false);
  closeIfOpen(input[0]);
  close(output[1]);
  close(error_output[1]);
  input_ = input[1];
  if (input_ >= 0) {
    setNonBlocking(input_);
  }
  collect(output[0], screenSink());
  collect(error_output[0], errorSink());
}

PipeSession::~PipeSession() {
  closeIfOpen(input_);
}

void PipeSession::writeInput(std::string_view bytes) const {
  if (input_ >= 0) {
    writeAll(input_, bytes);
  }
}

void PipeSession::closeInput() {
  closeIfOpen(input_);
}

PipeRun runWithoutTerminal(const std::string& directory, std::string_view input,
                           const PipeOptions& options) {
  PipeSession session(directory, options);
  session.writeInput(input);
  session.closeInput();
  PipeRun run;
  run.end = session.waitForEnd();
  run.output = session.screen();
  run.error_output = session.errorOutput();
  return run;
}

TerminalSession::TerminalSession(const std::string& directory, const TerminalOptions& options) {
  winsize window = {};
  window.ws_col = options.columns;
  window.ws_row = options.rows;
  // openpty opens the terminal without making it the test's controlling terminal.
  if (openpty(&master_, &terminal_, nullptr, nullptr, &window) != 0) {
    throwSystemError("openpty");
  }
  setCloseOnExec(master_);
  setCloseOnExec(terminal_);
  collect(master_, screenSink());
  int output[2] = {-1, -1};
  try {
    modes_before_ = cookedModes(terminal_);
    if (tcsetattr(terminal_, TCSANOW, &modes_before_) != 0) {
      throwSystemError("tcsetattr");
    }
    tcgetattr(terminal_, &modes_before_);
    if (options.standard_output_to_pipe) {
      makePipe(output);
    }
    const int terminal = terminal_;
    const int master = master_;
    const bool ignore_hang_up = options.ignore_hang_up;
    start(
        directory, options.environment, 0,
        [&] {
          close(master);
          if (ignore_hang_up) {
            std::signal(SIGHUP, SIG_IGN);
          }
          if (ioctl(terminal, TIOCSCTTY, 0) != 0) {
            return false;
          }
          const int standard_output = output[1] >= 0 ? output[1] : terminal;
          return dup2(terminal, STDIN_FILENO) >= 0 && dup2(standard_output, STDOUT_FILENO) >= 0 &&
                 dup2(terminal, STDERR_FILENO) >= 0;
        },
        options.job_control);
  } catch (...) {
    closeIfOpen(terminal_);
    closeIfOpen(output[0]);
    closeIfOpen(output[1]);
    throw;
  }
  if (output[0] >= 0) {
    close(output[1]);
    collect(output[0], outputSink());
  }
}

TerminalSession::~TerminalSession() {
  closeIfOpen(terminal_);
}

void TerminalSession::type(std::string_view keys) {
  if (master_ >= 0 && running()) {
    writeAll(master_, keys);
  }
}

bool TerminalSession::waitForKeyMode(std::chrono::milliseconds timeout) {
  return pump(
      [&] {
        termios modes = {};
        return terminal_ >= 0 && tcgetattr(terminal_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
      },
      timeout);
}

void TerminalSession::closeMaster() {
  closeCollected(master_);
  master_ = -1;
}

termios TerminalSession::modesNow() const {
  termios modes = {};
  if (terminal_ < 0 || tcgetattr(terminal_, &modes) != 0) {
    throw std::logic_error("the terminal's modes are only there while the program runs");
  }
  return modes;
}

void TerminalSession::onEnd() {
  if (terminal_ >= 0) {
    tcgetattr(terminal_, &modes_after_);
  }
  // With the last descriptor of the terminal closed, reading the master ends with EIO once
  // everything the program wrote has been read.
  closeIfOpen(terminal_);
}
