#include "platform/posix/standard_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/signals.h"

namespace {

constexpr int kStandardOutput = 1;

/// Room for a whole report of long names; a longer one goes out in parts.
constexpr std::size_t kCapacity = 8192;

unsigned char waiting[kCapacity];
std::size_t waitingCount = 0;

}  // namespace

void writeFully(int descriptor, const unsigned char* bytes, std::size_t count,
                BreakDuringWrite onBreak) {
  while (count > 0) {
    const int breaksBefore = breakCount();
    ssize_t written = ::write(descriptor, bytes, count);
    // A blocked write that a signal interrupts stops short, having written
    // less or nothing; one that did not wait is done before any handler runs.
    bool cutShort = written < 0 ? errno == EINTR : static_cast<std::size_t>(written) < count;
    if (onBreak == BreakDuringWrite::endsAtOnce && cutShort && breakCount() != breaksBefore) {
      endByBreak();
    }
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait = {descriptor, POLLOUT, 0};
      const int breaksBeforeWait = breakCount();
      if (::poll(&wait, 1, -1) >= 0) {
        continue;
      }
      if (errno == EINTR) {
        if (onBreak == BreakDuringWrite::endsAtOnce && breakCount() != breaksBeforeWait) {
          endByBreak();
        }
        continue;
      }
    }
    return;  // the reader went away, or the device failed: the bytes are lost
  }
}

void writeToStandardOutput(const unsigned char* bytes, std::size_t count) {
  writeFully(kStandardOutput, bytes, count, BreakDuringWrite::endsAtOnce);
}

void gatherScreenOutput(const unsigned char* bytes, std::size_t count) {
  if (count > kCapacity - waitingCount) {
    flushScreenOutput();
    if (count > kCapacity) {
      writeToStandardOutput(bytes, count);
      return;
    }
  }
  std::memcpy(waiting + waitingCount, bytes, count);
  waitingCount += count;
}

void flushScreenOutput() {
  std::size_t count = waitingCount;
  waitingCount = 0;
  writeToStandardOutput(waiting, count);
}
