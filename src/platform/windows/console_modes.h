#pragma once

#include <windows.h>

/// Sets the console's modes for the run, keeping the ones found. On the
/// screen buffer `output`: output processed, so that BEL beeps, and no
/// wrapping at the end of a row, which the console would do differently
/// from the PC's display and, on the bottom row, by scrolling. On the input
/// `keyboard` (may be INVALID_HANDLE_VALUE): input processed, so that Ctrl-C
/// is the break key and never a key. False when the output mode cannot be set.
bool enterProgramModes(HANDLE output, HANDLE keyboard);

/// Gives the console back the modes that `enterProgramModes` found. Safe to
/// call twice and from the thread of the control handler.
void restoreConsoleModes();
