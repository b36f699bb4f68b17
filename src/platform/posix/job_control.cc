#include "platform/posix/job_control.h"

#include <cerrno>

#include "platform/posix/signal_takeover.h"
#include "platform/posix/terminal_modes.h"

namespace {

/// The signals by which a terminal or a user stops the program from outside.
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void onStop(int number) {
  int savedErrno = errno;
  lendTerminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(number, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  // Stops here, by the same signal, so the shell sees the job stopped by it.
  raise(number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // Continued.
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(number, &ours, nullptr);
  takeTerminalAgain();
  errno = savedErrno;
}

void onContinue(int /*number*/) {
  // Also after a stop that no handler saw (SIGSTOP).
  int savedErrno = errno;
  takeTerminalAgain();
  errno = savedErrno;
}

}  // namespace

void addJobControlSignals(sigset_t& signals) {
  for (int number : kStoppingSignals) {
    sigaddset(&signals, number);
  }
  sigaddset(&signals, SIGCONT);
}

void takeOverJobControl(const sigset_t& blocked) {
  // Interrupted waits go on after a stop as if nothing had happened.
  struct sigaction stopping {};
  stopping.sa_handler = onStop;
  stopping.sa_mask = blocked;
  stopping.sa_flags = SA_RESTART;
  for (int number : kStoppingSignals) {
    takeOverUnlessIgnored(number, stopping);
  }
  struct sigaction continuing {};
  continuing.sa_handler = onContinue;
  continuing.sa_mask = blocked;
  continuing.sa_flags = SA_RESTART;
  takeOverUnlessIgnored(SIGCONT, continuing);
}
