#include "platform/posix/posix_process.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/screen_buffer.h"
#include "platform/posix/standard_output.h"

void PosixProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  // After whatever the screen still has waiting on the same stream.
  flushScreenOutput();
  writeToStandardOutput(reinterpret_cast<const unsigned char*>(bytes), count);
}

void PosixProcess::exit(int code) {
  // Runs the handlers registered with atexit, the console's restore among them.
  std::exit(code);
}

void openClosedStandardStreams() {
  // One request tells all three: a closed descriptor is reported invalid.
  pollfd streams[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  int ready;
  do {
    ready = ::poll(streams, 3, 0);
  } while (ready < 0 && errno == EINTR);
  for (const pollfd& stream : streams) {
    if ((stream.revents & POLLNVAL) == 0) {
      continue;
    }
    // The lowest free descriptor is this one: those below it are open, or
    // have just been filled.
    int descriptor = ::open("/dev/null", stream.fd == 0 ? O_RDONLY : O_WRONLY);
    if (descriptor >= 0 && descriptor != stream.fd) {
      ::close(descriptor);  // not where it belongs; leave things as they were
    }
  }
}
