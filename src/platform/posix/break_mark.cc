#include "platform/posix/break_mark.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/posix/screen_buffer.h"
#include "platform/posix/terminal_modes.h"
#include "platform/process.h"

namespace {

/// The number of breaks, counted by the SIGINT handler; the frame acts on a
/// pending break between its steps.
volatile sig_atomic_t breaks = 0;
/// Whether a file request is in progress, which a break then ends at once.
volatile sig_atomic_t inFileRequest = 0;

}  // namespace

void markBreak() {
  // Only the break's handler changes the count, and it does not cut into itself.
  breaks = breaks + 1;
  if (inFileRequest) {
    endByBreak();
  }
}

bool breakMarked() {
  return breaks != 0;
}

int breakCount() {
  return breaks;
}

void endByBreak() {
  flushScreenOutput();
  giveTerminalBack();
  _exit(kBreakExitCode);
}

BreakEndsRunAtOnce::BreakEndsRunAtOnce() {
  inFileRequest = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // A break that came just before is acted on as one during the request.
  if (breaks != 0) {
    endByBreak();
  }
}

BreakEndsRunAtOnce::~BreakEndsRunAtOnce() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  inFileRequest = 0;
}
