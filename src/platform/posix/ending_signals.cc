#include "platform/posix/ending_signals.h"

#include <unistd.h>

#include "platform/posix/library_signals.h"
#include "platform/posix/screen_buffer.h"
#include "platform/posix/signal_takeover.h"
#include "platform/posix/terminal_modes.h"

namespace {

/// The classic signals whose default action ends the process; the real-time
/// ones end it too. SIGPIPE and SIGXFSZ are held back instead.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

/// Room for the ending handlers when the stack itself has overflowed.
alignas(16) unsigned char alternateStack[64 * 1024];

void onEnding(int number) {
  // The handler was reset to the default action on entry (SA_RESETHAND), and
  // the signal is blocked while it runs: sent again, it ends the process as
  // soon as the handler returns. A fault raised by an instruction ends it too,
  // when the instruction runs again. Sent by kill, which the process's one
  // thread takes, since raise refuses the C library's own signals.
  flushScreenOutput();
  giveTerminalBack();
  kill(getpid(), number);
}

}  // namespace

void addEndingSignals(sigset_t& signals) {
  for (int number : kEndingSignals) {
    sigaddset(&signals, number);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaddset(&signals, number);
  }
}

void takeOverEndingSignals(const sigset_t& blocked) {
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction ending {};
  ending.sa_handler = onEnding;
  ending.sa_mask = blocked;
  ending.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int number : kEndingSignals) {
    takeOverUnlessIgnored(number, ending);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    takeOverUnlessIgnored(number, ending);
  }
  takeOverLibrarySignals(onEnding, kEndingSignals);
}
