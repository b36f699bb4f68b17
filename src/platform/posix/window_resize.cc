#include "platform/posix/window_resize.h"

#include "platform/posix/signal_takeover.h"

namespace {

/// The number of changes of the window's size, counted by the SIGWINCH handler.
volatile sig_atomic_t resizes = 0;

void onResize(int /*number*/) {
  resizes = resizes + 1;
}

}  // namespace

void takeOverWindowResize(const sigset_t& blocked) {
  // No SA_RESTART: a resize wakes the wait for a key, and the console takes the new width.
  // Every other call that a signal may interrupt goes on after it, as after a break outside a
  // file request.
  struct sigaction resizing {};
  resizing.sa_handler = onResize;
  resizing.sa_mask = blocked;
  resizing.sa_flags = 0;
  takeOverUnlessIgnored(SIGWINCH, resizing);
}

int resizeCount() {
  return resizes;
}
