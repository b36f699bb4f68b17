#pragma once

#include "platform/process.h"

/// The process on Windows: the standard output handle and ExitProcess.
class WindowsProcess : public Process {
 public:
  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;
};
