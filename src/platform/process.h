#pragma once

#include <cstddef>

/// The exit code of a run that the break key ends, on every platform.
inline constexpr int kBreakExitCode = 255;

/// The process itself: its standard output stream and its end.
class Process {
 public:
  virtual ~Process() = default;

  /// Writes to standard output, not the screen; a failure loses the bytes.
  virtual void writeStandardOutput(const char* bytes, std::size_t count) = 0;

  /// Ends the process with `code` as its exit code.
  [[noreturn]] virtual void exit(int code) = 0;
};

/// Ends the process through `process`. Should an exit ever return, the
/// program must still not run on past its end: it stops at a trap.
[[noreturn]] inline void endProcess(Process& process, int code) {
  process.exit(code);
  __builtin_trap();
}
