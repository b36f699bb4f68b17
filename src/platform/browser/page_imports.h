#pragma once

#include <cstddef>

// The page's side of the browser platform: the functions of page_imports.js
// that the WebAssembly imports. Those marked "may wait" suspend the program
// (Asyncify) until what they wait for has come, and return at once when it is
// already there. Every other one returns at once.
extern "C" {

/// Shows UTF-8 bytes and control sequences on the page's terminal.
void pageShowOnTerminal(const unsigned char* bytes, std::size_t count);

/// The next byte typed on the terminal, as an unsigned char; may wait, up to
/// `timeoutMilliseconds` (for ever when negative). `kTimedOut` when none came
/// in time, `kBreakPressed` when the break key cuts the wait short.
int pageWaitForTypedByte(int timeoutMilliseconds);

/// Whether the break key has been pressed since the run began.
bool pageBreakKeyPressed();

/// Drops the typed bytes not yet read.
void pageDiscardTypedBytes();

/// Opens the input file chosen under `name` and reads its first block; may
/// wait. Gives a handle, 0 or more, or the negated error number.
int pageOpenForReading(const char* name);

/// Creates the result file `name` anew, in the page's memory. Gives a
/// handle, or the negated error number.
int pageCreateForWriting(const char* name);

/// Copies up to `capacity` bytes of the file into `buffer`; may wait for the
/// file's next block. Gives the bytes copied (0 at the end of the file), the
/// negated error number, or `kBreakPressed` when the break key cuts the wait
/// short.
int pageRead(int handle, unsigned char* buffer, std::size_t capacity);

/// Appends `count` bytes to the result file. Gives 0 or the negated error number.
int pageWrite(int handle, const unsigned char* bytes, std::size_t count);

/// Releases the file; a closed result file is offered for download. Gives 0
/// or the negated error number.
int pageClose(int handle);

/// Shows bytes of the program's standard output, its error report, on the page's status line.
void pageWriteStandardOutput(const char* bytes, std::size_t count);

/// Ends the run with `code` as its exit code; nothing of the program runs after it.
[[noreturn]] void pageEndRun(int code);
}

/// What `pageWaitForTypedByte` gives when no byte came in time.
constexpr int kTimedOut = -1;
/// What a wait gives when the break key cut it short.
constexpr int kBreakPressed = -1000;
