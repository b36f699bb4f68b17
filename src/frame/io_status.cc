#include "frame/io_status.h"

#include "frame/error_report.h"

void failureStop(Frame& frame, ErrorNumber errorNumber, const char* file, unsigned line) {
  // What the screen still holds is shown; what the result file still holds is lost.
  if (frame.screen.isOpen) {
    passOnBuffer(frame, frame.screen);
  }
  frame.platform.console->restore();
  const ErrorReport report = formatErrorReport(errorNumber, checkCodeOf(file, line));
  frame.platform.process->writeStandardOutput(report.bytes, sizeof report.bytes);
  endProcess(*frame.platform.process, errorNumber);
}
