#pragma once

#include <cstdint>
#include <string_view>

#include "platform/error_numbers.h"

/// Identifies one status check in the error report: two groups of four hex digits.
struct CheckCode {
  std::uint16_t fileCode;  ///< from the name of the source file that holds the check
  std::uint16_t line;      ///< the check's line in that file
};

/// The code of a check on `line` of the source file `fileName`: the same
/// check always gives the same code, whatever directory it was built in.
CheckCode checkCodeOf(const char* fileName, unsigned line);

/// The error report, CR LF included.
struct ErrorReport {
  char bytes[33];  ///< "Runtime error NNN at XXXX:XXXX.\r\n"

  /// All of its bytes, for writing and comparing.
  std::string_view view() const { return {bytes, sizeof bytes}; }
};

/// The report of a stop with `errorNumber` by the check of `checkCode`.
ErrorReport formatErrorReport(ErrorNumber errorNumber, CheckCode checkCode);
