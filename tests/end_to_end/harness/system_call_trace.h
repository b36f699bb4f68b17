#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <sys/types.h>

#include "support/child_process.h"

// The program stopped at the entry of one chosen system call, for a test to act at a moment that
// the program shows nowhere else, such as "the write of the result file's last block is about to
// run": the program runs under ptrace, one system call at a time, up to that call, and goes on
// untraced afterwards. A test's child may be traced by the test, which is its parent.

/// One system call at its entry: its number and its arguments.
struct SystemCall {
  long number;                 ///< the call's number, as <sys/syscall.h> names it
  std::uint64_t arguments[6];  ///< its arguments, as the kernel received them
};

/// A program that stopped at its start to be traced.
class SystemCallTrace {
 public:
  /// The child setup (`RunOptions::childSetup`) of a program that is to be traced: it stops
  /// at the start of the program, before the program's first instruction.
  static bool stopAtStart();

  /// Waits until `program`, started with `stopAtStart`, has stopped at its start.
  explicit SystemCallTrace(pid_t program, std::chrono::milliseconds timeout = kStepTimeout);
  /// Lets the program go on untraced, if it is still traced.
  ~SystemCallTrace();
  SystemCallTrace(const SystemCallTrace&) = delete;
  SystemCallTrace& operator=(const SystemCallTrace&) = delete;

  /// Whether the program stopped at its start; false where it cannot be traced (an emulator).
  bool started() const { return traced_; }
  /// Runs the program up to the entry of the next system call for which `wanted` holds, and
  /// leaves it stopped there; false when it ended first, or its time was up.
  bool runToCall(const std::function<bool(const SystemCall&)>& wanted,
                 std::chrono::milliseconds timeout = kStepTimeout);
  /// Lets the program go on untraced from where it stands: the call it stands at runs then.
  void release();

 private:
  /// Waits for the next stop of the program; its wait status, or -1 when none came in time.
  int waitForStop(std::chrono::steady_clock::time_point deadline) const;

  pid_t program_;
  bool traced_ = false;  ///< the program is traced and stopped
};
