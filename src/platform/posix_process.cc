#include "platform/posix_process.h"

#include <cstdlib>

#include "platform/file_descriptor_output.h"

void PosixProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  writeFully(1, reinterpret_cast<const unsigned char*>(bytes), count);
}

void PosixProcess::exit(int code) {
  // Runs the handlers registered with atexit, the console's restore among them.
  std::exit(code);
}
