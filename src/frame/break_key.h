#pragma once

struct Frame;

/// Ends the program with `kBreakExitCode` if the break key has been pressed:
/// the keys typed ahead are dropped and "^C" is shown at the cursor.
void checkBreakKey(Frame& frame);
