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

void writeFully(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = writeUnlessBreak(descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    const bool wouldWait = written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if ((wouldWait || (written < 0 && errno == EINTR)) && breakMarked()) {
      return;  // the break ends the wait, and the program acts on it next
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (wouldWait) {
      pollfd wait = {descriptor, POLLOUT, 0};
      if (pollUnlessBreak(wait, -1) >= 0 || errno == EINTR) {
        continue;
      }
    }
    return;  // the reader went away, or the device failed: the bytes are lost
  }
}

void writeToStandardOutput(const unsigned char* bytes, std::size_t count) {
  writeFully(kStandardOutput, bytes, count);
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
