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
  // An interrupted wait goes on after a resize as if nothing had happened.
  struct sigaction resizing {};
  resizing.sa_handler = onResize;
  resizing.sa_mask = blocked;
  resizing.sa_flags = SA_RESTART;
  takeOverUnlessIgnored(SIGWINCH, resizing);
}

int resizeCount() {
  return resizes;
}
