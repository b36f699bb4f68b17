/*
 * Turns a pending break into an orderly exit: the echo comes before the console's restore, the
 * restore before the process's end.
 */
#include "frame/break_key.h"

#include "frame/frame.h"
#include "platform/process.h"

void checkBreakKey(Frame& frame) {
  Console& console = *frame.platform.console;
  if (!console.breakPending()) {
    return;
  }
  console.discardTypeAhead();
  static constexpr unsigned char kBreakEcho[] = {'^', 'C', '\r', '\n'};
  console.show(kBreakEcho, sizeof kBreakEcho);
  console.restore();
  endProcess(*frame.platform.process, kBreakExitCode);
}
