#include "system_call_trace.h"

#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <csignal>

namespace {

/// How often the wait for a stop looks again.
constexpr int kPollMilliseconds = 1;

/// The stop of a traced program at a system call's entry or exit (PTRACE_O_TRACESYSGOOD).
constexpr int kSystemCallStop = SIGTRAP | 0x80;

}  // namespace

bool SystemCallTrace::stopAtStart() {
  // Traced by the parent: the exec that follows stops the program with SIGTRAP. Where that is
  // refused (an emulator), the program runs on, and the trace finds that it never stopped.
  ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
  return true;
}

SystemCallTrace::SystemCallTrace(pid_t program, std::chrono::milliseconds timeout)
    : program_(program) {
  const int status = waitForStop(std::chrono::steady_clock::now() + timeout);
  if (status < 0 || !WIFSTOPPED(status) || WSTOPSIG(status) != SIGTRAP) {
    return;
  }
  // A traced program never outlives the test.
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL;
  traced_ = ptrace(PTRACE_SETOPTIONS, program_, nullptr, options) == 0;
}

SystemCallTrace::~SystemCallTrace() {
  release();
}

int SystemCallTrace::waitForStop(std::chrono::steady_clock::time_point deadline) const {
  for (;;) {
    int status = 0;
    const pid_t found = waitpid(program_, &status, WNOHANG | __WALL);
    if (found == program_) {
      return status;
    }
    if (found < 0 || std::chrono::steady_clock::now() >= deadline) {
      return -1;
    }
    poll(nullptr, 0, kPollMilliseconds);
  }
}

bool SystemCallTrace::runToCall(const std::function<bool(const SystemCall&)>& wanted,
                                std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int passOn = 0;  // a signal that stopped the program, delivered as it goes on
  while (traced_) {
    if (ptrace(PTRACE_SYSCALL, program_, nullptr, passOn) != 0) {
      traced_ = false;
      return false;
    }
    passOn = 0;
    const int status = waitForStop(deadline);
    if (status < 0) {
      return false;  // still running: the test ends it
    }
    if (!WIFSTOPPED(status)) {
      traced_ = false;  // it ended
      return false;
    }
    if (WSTOPSIG(status) != kSystemCallStop) {
      passOn = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, program_, sizeof info, &info) <= 0) {
      return false;
    }
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) {
      continue;
    }
    SystemCall call{static_cast<long>(info.entry.nr), {}};
    for (int index = 0; index < 6; ++index) {
      call.arguments[index] = info.entry.args[index];
    }
    if (wanted(call)) {
      return true;
    }
  }
  return false;
}

void SystemCallTrace::release() {
  if (traced_) {
    ptrace(PTRACE_DETACH, program_, nullptr, 0);
    traced_ = false;
  }
}
