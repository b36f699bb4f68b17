#pragma once

#include "platform/break_ends_run_at_once.h"

// The break key's mark: SIGINT counts a break, which the frame acts on
// between its steps, and which ends the program at once during a file request.

/// Counts a break, from the SIGINT handler; during a file request it ends
/// the program at once (`endByBreak`). Async-signal-safe.
void markBreak();

/// Whether the break key has been pressed since the signals were taken over.
bool breakMarked();

/// The number of breaks so far: a larger number later tells that a break
/// came in between.
int breakCount();

/// Ends the program at once for a break that came while a request waited:
/// `kBreakExitCode` and no message of its own, after the terminal and the
/// screen's waiting bytes have been given back.
[[noreturn]] void endByBreak();

// A break ends the run at once during an opening, a creation or a reading (`BreakEndsRunAtOnce`):
// the SIGINT handler ends it, and the span's start ends it for a break still pending. Writes and
// closes are no such spans here: a break that is pending when they begin, or that comes while
// they do not wait, is left to the frame's next look at the break key, so that a finished
// result is never lost to it; only one that cuts their wait short, or that keeps them from
// waiting (`writeUnlessBreak`), ends the program.
