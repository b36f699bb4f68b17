#include "platform/posix/signals.h"

#include <cerrno>
#include <csignal>

#include "platform/posix/break_mark.h"
#include "platform/posix/breakable_waits.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/job_control.h"
#include "platform/posix/signal_takeover.h"
#include "platform/posix/window_resize.h"

namespace {

void onBreak(int /*number*/) {
  int savedErrno = errno;
  markBreak();
  cutWaitsShort();
  errno = savedErrno;
}

void takeOverTerminalSignals() {
  // No handler of the run cuts into another: each blocks all the others.
  sigset_t all;
  sigemptyset(&all);
  addEndingSignals(all);
  addJobControlSignals(all);
  sigaddset(&all, SIGINT);
  sigaddset(&all, SIGWINCH);

  takeOverEndingSignals(all);
  takeOverJobControl(all);
  takeOverWindowResize(all);
}

}  // namespace

void takeOverSignals(bool terminal) {
  // Held back for the whole run, and never let through: the write that would
  // have raised one fails instead (EPIPE, EFBIG), and the signal dies with the process.
  sigset_t heldBack;
  sigemptyset(&heldBack);
  sigaddset(&heldBack, SIGPIPE);
  sigaddset(&heldBack, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &heldBack, nullptr);

  if (terminal) {
    // Without a terminal there is nothing to give back: those signals keep
    // their own actions, which cost the run nothing.
    takeOverTerminalSignals();
  }

  struct sigaction mark {};
  mark.sa_handler = onBreak;
  sigemptyset(&mark.sa_mask);
  // No SA_RESTART: a break wakes a wait for a key, a blocked file request or
  // a blocked write to standard output.
  mark.sa_flags = 0;
  takeOverUnlessIgnored(SIGINT, mark);
}
