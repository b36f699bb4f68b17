#include "platform/posix/breakable_waits.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>

namespace {

/// Whether a break has come, which no wait sleeps through from then on.
volatile sig_atomic_t breakCame = 0;
/// Whether a wait that a break cuts short is in progress, and where it goes on.
volatile sig_atomic_t breakJumpArmed = 0;
sigjmp_buf breakJump;
/// The descriptor of the write in progress, which a break keeps from waiting; -1 for none.
volatile sig_atomic_t writingDescriptor = -1;
/// Its flags before a break made it non-blocking, to be put back after the write; -1 when the
/// break has not had to change them.
volatile sig_atomic_t flagsBeforeBreak = -1;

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
  if (breakCame != 0) {
    errno = EINTR;
  } else {
    result = wait();
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  breakJumpArmed = 0;
  return result;
}

}  // namespace

void cutWaitsShort() {
  breakCame = 1;
  if (breakJumpArmed) {
    breakJumpArmed = 0;
    siglongjmp(breakJump, 1);
  }
  // A write that sleeps is woken by the signal itself; one that is about to start must not
  // sleep either, since no second break may come to wake it.
  stopWaitingToWrite();
}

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
  if (breakCame != 0) {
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
