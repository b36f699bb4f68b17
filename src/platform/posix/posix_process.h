#pragma once

#include "platform/process.h"

/// The process on a POSIX system: file descriptor 1 and `std::exit`.
class PosixProcess : public Process {
 public:
  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;
};

/// Puts /dev/null on each of descriptors 0, 1 and 2 that is closed, as the
/// first thing the process does: otherwise the next file opened would take
/// its place, and standard output or input would be that file.
void openClosedStandardStreams();
