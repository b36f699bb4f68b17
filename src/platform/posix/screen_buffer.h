#pragma once

#include <cstddef>

// The screen's bytes when standard output is the screen (no terminal) are
// gathered and written in as few requests as the run allows. They are
// written out before the program waits for a key or a file, before an error
// report and at every ending, so that nothing the screen showed is lost.

/// Adds bytes to what is waiting; writes out first when they would not fit.
void gatherScreenOutput(const unsigned char* bytes, std::size_t count);

/// Writes out what is waiting. Async-signal-safe, as long as it does not cut
/// into `gatherScreenOutput`.
void flushScreenOutput();
