#pragma once

#include <cstddef>

// Standard output: the screen's bytes when there is no terminal, and the error
// report after them; and the one loop that writes a descriptor whole, which
// the terminal's output takes too.

/// Writes all `count` bytes to `descriptor`: retries a write that a signal
/// interrupted, continues after a short one, waits while a non-blocking
/// descriptor is full. An error loses the rest of the bytes, silently. Once
/// a break is marked it no longer waits: what the descriptor takes at once
/// is written and the rest is lost, and the program acts on the break next.
void writeFully(int descriptor, const unsigned char* bytes, std::size_t count);

/// Writes all `count` bytes to standard output, as `writeFully` does.
void writeToStandardOutput(const unsigned char* bytes, std::size_t count);

// The screen's bytes when standard output is the screen (no terminal) are
// gathered and written in as few requests as the run allows. They are
// written out before the program waits for a key or a file, before an error
// report and at every ending, so that nothing the screen showed is lost.

/// Adds bytes to what is waiting; writes out first when they would not fit.
void gatherScreenOutput(const unsigned char* bytes, std::size_t count);

/// Writes out what is waiting. Async-signal-safe, as long as it does not cut
/// into `gatherScreenOutput`.
void flushScreenOutput();
