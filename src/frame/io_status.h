#pragma once

#include "frame/frame.h"
#include "platform/error_numbers.h"

/// Ends the program: the error report "Runtime error NNN at XXXX:XXXX." on
/// standard output, `errorNumber` as the exit code. The check's code comes from the
/// caller's file and line.
[[noreturn]] void failureStop(Frame& frame, ErrorNumber errorNumber,
                              const char* file = __builtin_FILE(),
                              unsigned line = __builtin_LINE());

/// Ends the program by `failureStop` if an input or output step has failed.
/// Each call site is its own check, with its own code in the error report:
/// the file and line default to the caller's. Inline, since it follows every
/// line that the program reads or writes.
inline void checkIoStatus(Frame& frame, const char* file = __builtin_FILE(),
                          unsigned line = __builtin_LINE()) {
  if (frame.ioStatus != 0) {
    failureStop(frame, frame.ioStatus, file, line);
  }
}
