#include "platform/posix/screen_buffer.h"

#include <cstring>

#include "platform/posix/standard_output.h"

namespace {

/// Room for a whole report of long names; a longer one goes out in parts.
constexpr std::size_t kCapacity = 8192;

unsigned char waiting[kCapacity];
std::size_t waitingCount = 0;

}  // namespace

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
