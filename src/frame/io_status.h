#pragma once

#include <cstdint>

#include "frame/frame.h"
#include "platform/error_numbers.h"

/// Identifies one status check in the error report: two groups of four hex digits.
struct Place {
  std::uint16_t segment;  ///< from the source file that holds the check
  std::uint16_t offset;   ///< the check's line in that file
};

/// The place of a check on `line` of the source file `fileName`: the same
/// check always gives the same place, whatever directory it was built in.
Place placeOf(const char* fileName, unsigned line);

/// Ends the program: the error report "Runtime error NNN at XXXX:XXXX." on
/// standard output, `errorNumber` as the exit code. The place is that of the
/// caller's file and line.
[[noreturn]] void failureStop(Frame& frame, ErrorNumber errorNumber,
                              const char* file = __builtin_FILE(),
                              unsigned line = __builtin_LINE());

/// Ends the program by `failureStop` if an input or output step has failed.
/// Each call site is its own check, with its own place in the error report:
/// the file and line default to the caller's. Inline, since it follows every
/// line that the program reads or writes.
inline void checkIoStatus(Frame& frame, const char* file = __builtin_FILE(),
                          unsigned line = __builtin_LINE()) {
  if (frame.ioStatus != 0) {
    failureStop(frame, frame.ioStatus, file, line);
  }
}

/// The error report, CR LF included.
struct ErrorReport {
  char bytes[33];  ///< "Runtime error NNN at XXXX:XXXX.\r\n"
};

ErrorReport formatErrorReport(ErrorNumber errorNumber, Place place);
