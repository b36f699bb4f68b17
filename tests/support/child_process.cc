#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

/// How long the outputs may take to arrive in full after the child has ended.
constexpr std::chrono::milliseconds kDrainTimeout{2000};

/// How often a wait looks again at the child and at its condition.
constexpr int kPollMilliseconds = 10;

[[noreturn]] void throwSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    close(descriptor);
    descriptor = -1;
  }
}

/// The descriptor moved above the standard ones and closed on exec: a test runner started with
/// standard input closed would otherwise get its pipes as descriptor 0, where the child's
/// setting up of its standard descriptors would overwrite them.
int aboveStandard(int descriptor) {
  if (descriptor < 0) {
    throwSystemError("a descriptor for the child");
  }
  const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
  close(descriptor);
  if (moved < 0) {
    throwSystemError("fcntl F_DUPFD_CLOEXEC");
  }
  return moved;
}

/// A pipe, both of its ends above the standard descriptors and closed on exec.
void makePipe(int ends[2]) {
  if (pipe(ends) != 0) {
    throwSystemError("pipe");
  }
  ends[0] = aboveStandard(ends[0]);
  ends[1] = aboveStandard(ends[1]);
}

void setNonBlocking(int descriptor) {
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

/// Writes blocks of zero bytes to a non-blocking descriptor until it takes no more.
void writeWhileTaken(int descriptor) {
  const char block[4096] = {};
  while (write(descriptor, block, sizeof block) > 0) {
  }
}

/// Fills a pipe through its writing end, made as small as a pipe can be, so that the next write
/// to it waits; the end is blocking again afterwards.
void fillPipe(int descriptor) {
  fcntl(descriptor, F_SETPIPE_SZ, 4096);
  const int flags = fcntl(descriptor, F_GETFL);
  fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
  writeWhileTaken(descriptor);
  fcntl(descriptor, F_SETFL, flags);
}

/// A writing descriptor of what `descriptor` refers to, opened anew through its name in /proc:
/// a pipe's writing end from its reading end, a terminal of its own open file description, whose
/// flags leave those of the child's descriptors as they are.
int openForWriting(int descriptor, int flags, const char* what) {
  const std::string name = "/proc/self/fd/" + std::to_string(descriptor);
  const int writer = open(name.c_str(), O_WRONLY | O_CLOEXEC | flags);
  if (writer < 0) {
    throwSystemError(what);
  }
  return writer;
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

/// A child that ends while the test writes to it must not end the test with SIGPIPE.
void ignoreBrokenPipes() {
  static const bool ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

/// The child starts with the signal handling of a fresh login: the test runner may have been
/// started with signals ignored (nohup, a background job) or blocked, and both would be passed
/// on through exec.
void resetSignals() {
  for (int number = 1; number < NSIG; ++number) {
    if (number != SIGKILL && number != SIGSTOP) {
      std::signal(number, SIG_DFL);
    }
  }
  // The C library's own real-time signals below SIGRTMIN, which its signal() refuses: a process
  // started by posix_spawn, as make starts the test runner, has them ignored. An action of all
  // zero bytes is the default one in the kernel's form on every architecture.
  const unsigned char defaultAction[64] = {};
  for (int number = 32; number < SIGRTMIN; ++number) {
    syscall(SYS_rt_sigaction, number, defaultAction, nullptr, 64 / 8);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

/// Descriptors that the test runner passed on without close-on-exec must not reach a program
/// that the child executes: they would count against its open file limit.
void closeOthersOnExec() {
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    for (int descriptor = 3; descriptor < 1024; ++descriptor) {
      fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    }
  }
}

/// A cooked terminal as a login shell leaves it: line editing, echo, the signal keys, CR read
/// as LF, LF written as CR LF.
termios cookedModes(int terminal, tcflag_t extraInputModes) {
  termios modes = {};
  if (tcgetattr(terminal, &modes) != 0) {
    throwSystemError("tcgetattr");
  }
  modes.c_iflag = ICRNL | IXON | IUTF8 | extraInputModes;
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

std::chrono::microseconds processorTimeOf(const rusage& usage) {
  const auto microseconds = [](const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
  };
  return microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
}

/// The ends of one standard descriptor: the child's, and the test's when it keeps one.
struct StreamEnds {
  int child = -1;  ///< what the child puts in place; -1 for a descriptor it closes
  int test = -1;   ///< the test's end of a pipe
};

StreamEnds makeStream(StandardStream kind, bool isInput, int terminal, int nullDevice) {
  StreamEnds ends;
  int pipeEnds[2] = {-1, -1};
  switch (kind) {
    case StandardStream::pipe:
      makePipe(pipeEnds);
      ends.child = isInput ? pipeEnds[0] : pipeEnds[1];
      ends.test = isInput ? pipeEnds[1] : pipeEnds[0];
      break;
    case StandardStream::pipeWithoutReader:
      makePipe(pipeEnds);
      close(pipeEnds[0]);
      ends.child = pipeEnds[1];
      break;
    case StandardStream::pipeNotRead:
      makePipe(pipeEnds);
      fillPipe(pipeEnds[1]);
      ends.child = pipeEnds[1];
      ends.test = pipeEnds[0];
      break;
    case StandardStream::terminal:
      if (terminal < 0) {
        throw std::logic_error("a standard descriptor on the terminal needs a terminal");
      }
      ends.child = terminal;
      break;
    case StandardStream::nullDevice:
      ends.child = nullDevice;
      break;
    case StandardStream::closed:
      break;
  }
  return ends;
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options, const std::function<int()>& body) {
  ignoreBrokenPipes();
  if (options.onTerminal) {
    winsize window = {};
    window.ws_col = options.columns;
    window.ws_row = options.rows;
    // openpty opens the terminal without making it the test's controlling terminal.
    if (openpty(&master_, &terminal_, nullptr, nullptr, &window) != 0) {
      throwSystemError("openpty");
    }
    master_ = aboveStandard(master_);
    terminal_ = aboveStandard(terminal_);
    modesBefore_ = cookedModes(terminal_, options.extraInputModes);
    if (tcsetattr(terminal_, TCSANOW, &modesBefore_) != 0) {
      throwSystemError("tcsetattr");
    }
    tcgetattr(terminal_, &modesBefore_);
    struct stat status {};
    fstat(terminal_, &status);
    terminalDevice_ = status.st_rdev;
  }
  int nullDevice = aboveStandard(open("/dev/null", O_RDWR));
  const StreamEnds streams[3] = {
      makeStream(options.input, true, terminal_, nullDevice),
      makeStream(options.output, false, terminal_, nullDevice),
      makeStream(options.errorOutput, false, terminal_, nullDevice),
  };
  const int master = master_;
  const int terminal = terminal_;

  pid_ = fork();
  if (pid_ < 0) {
    throwSystemError("fork");
  }
  if (pid_ == 0) {
    resetSignals();
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // A session of its own: no controlling terminal unless the pseudo-terminal becomes it.
    if (setsid() < 0) {
      _exit(126);
    }
    if (terminal >= 0) {
      close(master);
      if (ioctl(terminal, TIOCSCTTY, 0) != 0) {
        _exit(126);
      }
    }
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
      if (streams[descriptor].child >= 0 && dup2(streams[descriptor].child, descriptor) < 0) {
        _exit(126);
      }
    }
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
      if (streams[descriptor].child < 0) {
        close(descriptor);
      }
    }
    // Only the standard descriptors stay: a pipe's end left open here would keep the test
    // from seeing its end, also in a child that executes no program.
    for (const StreamEnds& stream : streams) {
      for (int descriptor : {stream.child, stream.test}) {
        if (descriptor > 2) {
          close(descriptor);
        }
      }
    }
    close(nullDevice);
    if (terminal >= 0) {
      close(terminal);
    }
    closeOthersOnExec();
    _exit(body());
  }

  close(nullDevice);
  for (const StreamEnds& stream : streams) {
    if (stream.child >= 0 && stream.child != terminal_ && stream.child != nullDevice) {
      close(stream.child);
    }
  }
  input_ = streams[0].test;
  if (input_ >= 0) {
    setNonBlocking(input_);
  }
  if (master_ >= 0) {
    collect(master_, &terminalOutput_);
  }
  if (streams[2].test >= 0) {
    collect(streams[2].test, &errorOutput_);
  }
  if (options.output == StandardStream::pipeNotRead) {
    heldOpen_.push_back(streams[1].test);
  } else if (streams[1].test >= 0) {
    collect(streams[1].test, &output_);
  }
}

ChildProcess::~ChildProcess() {
  kill();
  for (Collected& stream : collected_) {
    closeIfOpen(stream.descriptor);
  }
  closeIfOpen(terminal_);
  closeIfOpen(input_);
  for (int& descriptor : heldOpen_) {
    closeIfOpen(descriptor);
  }
}

void ChildProcess::type(std::string_view keys) const {
  if (master_ >= 0 && !ended_) {
    writeAll(master_, keys);
  }
}

void ChildProcess::writeInput(std::string_view bytes) const {
  if (input_ >= 0) {
    writeAll(input_, bytes);
  }
}

void ChildProcess::closeInput() {
  closeIfOpen(input_);
}

void ChildProcess::closeOutput() {
  readAvailable(0);
  for (Collected& stream : collected_) {
    if (stream.sink == &output_) {
      closeIfOpen(stream.descriptor);
    }
  }
}

void ChildProcess::stopReadingOutput() {
  readAvailable(0);
  for (Collected& stream : collected_) {
    if (stream.sink != &output_ || stream.descriptor < 0) {
      continue;
    }
    const int writer =
        openForWriting(stream.descriptor, 0, "open the standard output pipe for writing");
    fillPipe(writer);
    close(writer);
    heldOpen_.push_back(stream.descriptor);
    stream.descriptor = -1;
  }
}

void ChildProcess::stopReadingTerminal() {
  readAvailable(0);
  for (Collected& stream : collected_) {
    if (stream.sink == &terminalOutput_ && stream.descriptor >= 0) {
      heldOpen_.push_back(stream.descriptor);
      stream.descriptor = -1;
    }
  }
}

void ChildProcess::fillTerminal() const {
  const int writer =
      openForWriting(terminal_, O_NONBLOCK | O_NOCTTY, "open the terminal for writing");
  writeWhileTaken(writer);
  close(writer);
}

void ChildProcess::closeMaster() {
  readAvailable(0);
  for (Collected& stream : collected_) {
    if (stream.sink == &terminalOutput_) {
      closeIfOpen(stream.descriptor);
    }
  }
  master_ = -1;
}

void ChildProcess::collect(int descriptor, std::string* sink) {
  setNonBlocking(descriptor);
  collected_.push_back({descriptor, sink});
}

bool ChildProcess::reap(bool block) {
  if (ended_) {
    return true;
  }
  rusage usage = {};
  pid_t result;
  while ((result = wait4(pid_, &status_, block ? 0 : WNOHANG, &usage)) < 0 && errno == EINTR) {
  }
  if (result != pid_) {
    return false;
  }
  ended_ = true;
  processorTime_ = processorTimeOf(usage);
  return true;
}

void ChildProcess::finish() {
  if (terminal_ >= 0) {
    tcgetattr(terminal_, &modesAfter_);
  }
  // With the last descriptor of the terminal closed, reading the master ends with EIO once
  // everything the child wrote has been read.
  closeIfOpen(terminal_);
  const Clock::time_point deadline = Clock::now() + kDrainTimeout;
  while (Clock::now() < deadline &&
         std::any_of(collected_.begin(), collected_.end(),
                     [](const Collected& stream) { return stream.descriptor >= 0; })) {
    readAvailable(kPollMilliseconds);
  }
}

void ChildProcess::readAvailable(int waitMilliseconds) {
  std::vector<pollfd> ready;
  for (const Collected& stream : collected_) {
    if (stream.descriptor >= 0) {
      ready.push_back({stream.descriptor, POLLIN, 0});
    }
  }
  if (ready.empty()) {
    if (waitMilliseconds > 0) {
      poll(nullptr, 0, waitMilliseconds);
    }
    return;
  }
  if (poll(ready.data(), ready.size(), waitMilliseconds) <= 0) {
    return;
  }
  for (Collected& stream : collected_) {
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
      if (stream.descriptor == master_) {
        master_ = -1;
      }
      closeIfOpen(stream.descriptor);
    }
  }
}

bool ChildProcess::waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    if (condition()) {
      return true;
    }
    if (ended_) {
      return false;
    }
    if (reap(false)) {
      finish();
      return condition();
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    readAvailable(kPollMilliseconds);
  }
}

bool ChildProcess::waitForEnd(std::chrono::milliseconds timeout) {
  waitUntil([] { return false; }, timeout);
  kill();
  return !killedByTest_;
}

void ChildProcess::kill() {
  if (pid_ <= 0 || ended_) {
    return;
  }
  // The leader of its own process group: whatever it started in that group goes with it.
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  reap(true);
  killedByTest_ = true;
  finish();
}

termios ChildProcess::modesNow() const {
  termios modes = {};
  if (terminal_ < 0 || tcgetattr(terminal_, &modes) != 0) {
    throw std::logic_error("the terminal's modes are only there while the child is");
  }
  return modes;
}

std::string describeStatus(int status) {
  if (WIFEXITED(status)) {
    return "exit code " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  if (WIFSTOPPED(status)) {
    return "stopped by signal " + std::to_string(WSTOPSIG(status)) + " (" +
           strsignal(WSTOPSIG(status)) + ")";
  }
  if (WIFCONTINUED(status)) {
    return "continued";
  }
  return "status " + std::to_string(status);
}
