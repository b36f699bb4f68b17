/*
 * Names descriptor 1 in one place and passes its bytes on to `writeFully`.
 */
#include "platform/posix/standard_output.h"

#include "platform/posix/whole_write.h"

namespace {

constexpr int kStandardOutput = 1;

}  // namespace

void writeToStandardOutput(const unsigned char* bytes, std::size_t count) {
  writeFully(kStandardOutput, bytes, count);
}
