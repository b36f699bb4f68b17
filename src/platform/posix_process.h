#pragma once

#include "platform/process.h"

/// The process on a POSIX system: file descriptor 1 and `std::exit`.
class PosixProcess : public Process {
 public:
  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;
};
