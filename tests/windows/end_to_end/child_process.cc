#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

/// How long the outputs may take to arrive in full after the child has ended.
constexpr std::chrono::milliseconds kDrainTimeout{2000};

[[noreturn]] void throwSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

void makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throwSystemError("pipe2");
  }
}

int millisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

/// Reads what a descriptor holds into sink; closes it at its end (EOF, or EIO of a terminal
/// whose every other side has closed).
void readInto(int& descriptor, std::string& sink) {
  char buffer[4096];
  for (;;) {
    ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      sink.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      return;
    }
    closeIfOpen(descriptor);
    return;
  }
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> command = options.command;
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (std::string& argument : command) {
    arguments.push_back(argument.data());
  }
  arguments.push_back(nullptr);

  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int error[2];
  makePipe(error);
  int master = -1;
  int terminal = -1;
  if (options.pseudoTerminal) {
    winsize size = {options.rows, options.columns, 0, 0};
    if (openpty(&master, &terminal, nullptr, nullptr, &size) != 0) {
      throwSystemError("openpty");
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
  } else {
    makePipe(input);
    makePipe(output);
  }

  child_ = fork();
  if (child_ < 0) {
    throwSystemError("fork");
  }
  if (child_ == 0) {
    // A session of its own, so that it has no controlling terminal but the one given here,
    // and so that the whole of it can be killed at once.
    setsid();
    if (options.pseudoTerminal) {
      ioctl(terminal, TIOCSCTTY, 0);
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
    } else {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
    }
    dup2(error[1], STDERR_FILENO);
    if (chdir(options.directory.c_str()) != 0) {
      _exit(127);
    }
    std::signal(SIGPIPE, SIG_DFL);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }

  close(error[1]);
  error_descriptor_ = error[0];
  terminal_ = options.pseudoTerminal;
  if (terminal_) {
    close(terminal);
    input_ = master;
    output_descriptor_ = master;
  } else {
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_descriptor_ = output[0];
  }
  fcntl(output_descriptor_, F_SETFL, fcntl(output_descriptor_, F_GETFL) | O_NONBLOCK);
  fcntl(error_descriptor_, F_SETFL, fcntl(error_descriptor_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    kill(-child_, SIGKILL);
    waitpid(child_, &status_, 0);
  }
  if (!terminal_) {
    closeIfOpen(input_);
  }
  closeIfOpen(output_descriptor_);
  closeIfOpen(error_descriptor_);
}

void ChildProcess::writeInput(std::string_view bytes) const {
  while (!bytes.empty()) {
    ssize_t written = write(input_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN) {
        pollfd ready = {input_, POLLOUT, 0};
        poll(&ready, 1, 10);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ChildProcess::closeInput() {
  if (!terminal_) {
    closeIfOpen(input_);
  }
}

bool ChildProcess::terminalTakesKeys() const {
  termios modes = {};
  // The master side gives the modes of the terminal itself.
  return terminal_ && input_ >= 0 && tcgetattr(input_, &modes) == 0 &&
         (modes.c_lflag & ICANON) == 0;
}

void ChildProcess::readOutputs(int milliseconds) {
  pollfd ready[2];
  nfds_t count = 0;
  for (int descriptor : {output_descriptor_, error_descriptor_}) {
    if (descriptor >= 0) {
      ready[count++] = {descriptor, POLLIN, 0};
    }
  }
  if (count == 0) {
    return;
  }
  if (poll(ready, count, milliseconds) <= 0) {
    return;
  }
  if (output_descriptor_ >= 0) {
    readInto(output_descriptor_, output_);
    if (output_descriptor_ < 0 && terminal_) {
      input_ = -1;  // the same descriptor, closed at the terminal's end
    }
  }
  if (error_descriptor_ >= 0) {
    readInto(error_descriptor_, error_);
  }
}

bool ChildProcess::ended() {
  if (reaped_) {
    return true;
  }
  pid_t result = waitpid(child_, &status_, WNOHANG);
  if (result == child_) {
    reaped_ = true;
  }
  return reaped_;
}

bool ChildProcess::waitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (ended() || Clock::now() >= deadline) {
      readOutputs(0);
      return condition();
    }
    // Short waits, so that an end without further output is seen soon.
    readOutputs(std::min(millisecondsUntil(deadline), 20));
  }
}

int ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!ended() && Clock::now() < deadline) {
    readOutputs(std::min(millisecondsUntil(deadline), 20));
  }
  if (!ended()) {
    kill(-child_, SIGKILL);
    waitpid(child_, &status_, 0);
    reaped_ = true;
    return -1;
  }
  // What the child wrote last may still be on its way: the outputs end once every process
  // of the child's (wine's console among them) has let go of them.
  const Clock::time_point drained = Clock::now() + kDrainTimeout;
  while ((output_descriptor_ >= 0 || error_descriptor_ >= 0) && Clock::now() < drained) {
    readOutputs(std::min(millisecondsUntil(drained), 50));
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
