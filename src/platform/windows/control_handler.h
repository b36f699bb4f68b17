#pragma once

#include <windows.h>

#include "platform/break_ends_run_at_once.h"

/// Takes over, for the run, the console's control events and the system's
/// handling of critical device errors. Ctrl-C and Ctrl-Break only mark a
/// pending break and signal `breakEvent`, except during a file request,
/// which a break ends at once (see `BreakEndsRunAtOnce`). Either way one thread
/// alone ends the program, while any other waits to be ended with it.
/// Closing the console window, logging off and shutting down give the
/// console back before the system ends the program. A failing device fails
/// its request at once, without the system's prompt to retry.
void takeOverControl();

/// Gives back the handling of critical device errors. The handler of the
/// control events stays until the process ends, for breaks during its end.
/// Safe to call twice.
void giveBackControl();

/// Whether a break has been marked since the run began.
bool breakMarked();

/// An event that a break signals, to wake a wait for a key.
HANDLE breakEvent();

// Every file request here is a span in which a break ends the run at once
// (`BreakEndsRunAtOnce`): a break marked before it, coming during it or marked
// right after it ends the program, after the console is given back. Only a
// request that has failed keeps its error for its report (`failed`).

/// A write to standard output in progress, for its lifetime: a break that
/// comes during it ends the program at once with `kBreakExitCode`, as during a
/// file request, since the write may wait for ever (a pipe that nobody
/// reads). A break marked before it lets it go ahead, so that the break's
/// "^C" and an error report still go out, but for a second at most: a write
/// that takes longer ends the program then, as a break during it does.
class OutputWrite {
 public:
  OutputWrite();
  ~OutputWrite();
  OutputWrite(const OutputWrite&) = delete;
  OutputWrite& operator=(const OutputWrite&) = delete;

 private:
  bool watched_ = false;  ///< whether it began with a break marked, and so has its time
};
