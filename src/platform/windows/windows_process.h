#pragma once

#include "platform/process.h"

/// The process on Windows: the standard output handle and ExitProcess. What
/// goes to standard output is the error report: when standard output is a
/// console that closes with the program, the program waits for Enter before
/// it ends, so that the report is not gone unread.
class WindowsProcess : public Process {
 public:
  constexpr WindowsProcess() = default;

  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;

 private:
  bool written_ = false;  ///< whether anything went to standard output
};
