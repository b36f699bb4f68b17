#pragma once

struct Frame;

/// The first steps of every run: the console taken over, the screen cleared,
/// and "eredmeny.txt" created or emptied.
void startProgram(Frame& frame);

/// Reads one line from the keyboard with echo and discards it.
void waitForEnter(Frame& frame);

/// The last steps of every run: the result file closed, the wait for Enter,
/// and exit code 0.
[[noreturn]] void finishProgram(Frame& frame);
