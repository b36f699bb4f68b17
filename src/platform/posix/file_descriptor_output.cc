/*
 * Hands a block of bytes to a descriptor in as many writes as it takes, until none are left or an
 * error ends the loop.
 */
#include "platform/posix/file_descriptor_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

void writeFully(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = ::write(descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Waits without a time limit; a poll that a signal interrupts just leads to another write.
      pollfd wait = {descriptor, POLLOUT, 0};
      if (::poll(&wait, 1, -1) >= 0 || errno == EINTR) {
        continue;
      }
    }
    return;  // the reader went away, or the device failed: the bytes are lost
  }
}
