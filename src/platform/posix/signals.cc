#include "platform/posix/signals.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>

#include "platform/posix/standard_output.h"
#include "platform/posix/terminal_modes.h"

namespace {

/// The number of breaks, counted by the SIGINT handler; the frame acts on a
/// pending break between its steps.
volatile sig_atomic_t breaks = 0;
/// The number of changes of the window's size, counted by the SIGWINCH handler.
volatile sig_atomic_t resizes = 0;
/// Whether a file request is in progress, which a break then ends at once.
volatile sig_atomic_t inFileRequest = 0;
/// Whether a wait that a break cuts short is in progress, and where it goes on.
volatile sig_atomic_t breakJumpArmed = 0;
sigjmp_buf breakJump;
/// The descriptor of the write in progress, which a break keeps from waiting; -1 for none.
volatile sig_atomic_t writingDescriptor = -1;
/// Its flags before a break made it non-blocking, to be put back after the write; -1 when the
/// break has not had to change them.
volatile sig_atomic_t flagsBeforeBreak = -1;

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

/// The signals by which a terminal or a user stops the program from outside.
constexpr int kStoppingSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

/// Room for the ending handlers when the stack itself has overflowed.
alignas(16) unsigned char alternateStack[64 * 1024];

/// Makes the write in progress give up instead of waiting, from now on: a descriptor that is
/// full takes no more, and the write fails with EAGAIN. Async-signal-safe.
void stopWaitingToWrite() {
  const int descriptor = writingDescriptor;
  if (descriptor < 0 || flagsBeforeBreak >= 0) {
    return;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0 &&
      fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0) {
    flagsBeforeBreak = flags;
  }
}

/// Ends the process at once: what it showed and the terminal given back first.
[[noreturn]] void endAtOnce(int code) {
  flushScreenOutput();
  giveTerminalBack();
  _exit(code);
}

void onBreak(int /*number*/) {
  int savedErrno = errno;
  // Only this handler changes the count, and it does not cut into itself.
  breaks = breaks + 1;
  if (inFileRequest) {
    endAtOnce(255);
  }
  if (breakJumpArmed) {
    breakJumpArmed = 0;
    siglongjmp(breakJump, 1);
  }
  // A write that sleeps is woken by the signal itself; one that is about to start must not
  // sleep either, since no second break may come to wake it.
  stopWaitingToWrite();
  errno = savedErrno;
}

void onResize(int /*number*/) {
  resizes = resizes + 1;
}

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

/// Installs `handling` for `number`, unless whoever started the program
/// wanted the signal ignored (as nohup does): then it stays ignored.
void takeOver(int number, const struct sigaction& handling) {
  struct sigaction previous {};
  if (sigaction(number, &handling, &previous) != 0) {
    return;
  }
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) {
    sigaction(number, &previous, nullptr);
  }
}

// The C library keeps the two real-time signals below SIGRTMIN (32 and 33 on
// Linux) for its threads, and its sigaction refuses them; their default
// action still ends the process. This program has one thread and asks for
// nothing that uses them (no cancelling of threads, no change of its user
// id), so it takes them over through the system call itself. The kernel's
// form of an action differs between architectures; the one that the library
// made for another ending signal holds all that is needed (the handler,
// flags, mask, and the restorer, the code that returns from a handler) and
// is used as it is. The handler comes first in that form on every
// architecture but MIPS, where the look at it fails and the two keep their
// default.

#if defined(__linux__) && defined(SYS_rt_sigaction)

/// Room for the kernel's form of an action, whatever the architecture.
struct KernelSignalAction {
  alignas(16) unsigned char bytes[64];
};

/// The kernel's set of signals: 64 of them, a bit each.
constexpr long kKernelSignalSetBytes = 64 / 8;

/// The first signal that the library keeps for itself.
constexpr int kFirstLibrarySignal = 32;

long kernelSignalAction(int number, const KernelSignalAction* action,
                        KernelSignalAction* previous) {
  return syscall(SYS_rt_sigaction, number, action, previous, kKernelSignalSetBytes);
}

/// The handler at the start of the kernel's form of an action.
void (*handlerOf(const KernelSignalAction& action))(int) {
  void (*handler)(int) = nullptr;
  std::memcpy(&handler, action.bytes, sizeof handler);
  return handler;
}

void takeOverLibrarySignals() {
  KernelSignalAction ending{};
  bool found = false;
  for (int number : kEndingSignals) {
    if (kernelSignalAction(number, nullptr, &ending) == 0 && handlerOf(ending) == onEnding) {
      found = true;
      break;
    }
  }
  if (!found) {
    return;
  }
  for (int number = kFirstLibrarySignal; number < SIGRTMIN; ++number) {
    KernelSignalAction previous{};
    if (kernelSignalAction(number, &ending, &previous) == 0 && handlerOf(previous) == SIG_IGN) {
      kernelSignalAction(number, &previous, nullptr);
    }
  }
}

#else

void takeOverLibrarySignals() {}

#endif

void takeOverTerminalSignals() {
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  // No handler of the run cuts into another: each blocks all the others.
  sigset_t all;
  sigemptyset(&all);
  for (int number : kEndingSignals) {
    sigaddset(&all, number);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaddset(&all, number);
  }
  for (int number : kStoppingSignals) {
    sigaddset(&all, number);
  }
  sigaddset(&all, SIGCONT);
  sigaddset(&all, SIGINT);
  sigaddset(&all, SIGWINCH);

  struct sigaction ending {};
  ending.sa_handler = onEnding;
  ending.sa_mask = all;
  ending.sa_flags = SA_RESETHAND | SA_ONSTACK;
  for (int number : kEndingSignals) {
    takeOver(number, ending);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    takeOver(number, ending);
  }
  takeOverLibrarySignals();

  // Interrupted waits go on after a stop, or a resize, as if nothing had happened.
  struct sigaction stopping {};
  stopping.sa_handler = onStop;
  stopping.sa_mask = all;
  stopping.sa_flags = SA_RESTART;
  for (int number : kStoppingSignals) {
    takeOver(number, stopping);
  }
  struct sigaction continuing {};
  continuing.sa_handler = onContinue;
  continuing.sa_mask = all;
  continuing.sa_flags = SA_RESTART;
  takeOver(SIGCONT, continuing);
  struct sigaction resizing {};
  resizing.sa_handler = onResize;
  resizing.sa_mask = all;
  resizing.sa_flags = SA_RESTART;
  takeOver(SIGWINCH, resizing);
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
  takeOver(SIGINT, mark);
}

bool breakMarked() {
  return breaks != 0;
}

int breakCount() {
  return breaks;
}

void endByBreak() {
  endAtOnce(255);
}

int resizeCount() {
  return resizes;
}

FileRequest::FileRequest() {
  inFileRequest = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // A break that came just before is acted on as one during the request.
  if (breaks != 0) {
    endAtOnce(255);
  }
}

FileRequest::~FileRequest() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  inFileRequest = 0;
}

namespace {

/// Runs `wait`, a system call that waits, unless a break comes before or
/// during it: then -1 with errno EINTR. A break between looking at the mark
/// and starting the wait would otherwise go unnoticed until the wait ended by
/// itself: the handler jumps back here instead, and the wait is given up.
template <typename Wait>
auto unlessBreak(Wait wait) -> decltype(wait()) {
  if (sigsetjmp(breakJump, 0) != 0) {
    errno = EINTR;
    return -1;
  }
  breakJumpArmed = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  decltype(wait()) result = -1;
  if (breaks != 0) {
    errno = EINTR;
  } else {
    result = wait();
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  breakJumpArmed = 0;
  return result;
}

}  // namespace

ssize_t readUnlessBreak(int descriptor, unsigned char* buffer, std::size_t count) {
  return unlessBreak([&] { return ::read(descriptor, buffer, count); });
}

int pollUnlessBreak(pollfd& wait, int timeoutMilliseconds) {
  return unlessBreak([&] { return ::poll(&wait, 1, timeoutMilliseconds); });
}

// No jump here: a write that is done must be known to be done, or a file would get its bytes
// twice, or a finished result would be taken for a lost one. The descriptor is made
// non-blocking for the write instead, by the handler or before the write begins, and given its
// flags back after it, since standard output may be shared with other programs.
ssize_t writeUnlessBreak(int descriptor, const unsigned char* bytes, std::size_t count) {
  writingDescriptor = descriptor;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (breaks != 0) {
    stopWaitingToWrite();
  }
  const ssize_t written = ::write(descriptor, bytes, count);
  const int savedErrno = errno;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  writingDescriptor = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (flagsBeforeBreak >= 0) {
    fcntl(descriptor, F_SETFL, static_cast<int>(flagsBeforeBreak));
    flagsBeforeBreak = -1;
  }
  errno = savedErrno;
  return written;
}
