#include "platform/posix/whole_write.h"

#include <poll.h>

#include <cerrno>

#include "platform/posix/break_mark.h"
#include "platform/posix/breakable_waits.h"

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
