#pragma once

#include <cstdint>

// The interrupt vectors that the program takes over for its run: the BIOS's Ctrl-Break
// (int 1Bh), DOS's break during a request (int 23h) and its critical error (int 24h). Their
// handlers are in the start-up's assembly.

extern "C" {
/// Set by the Ctrl-Break handler; cleared by nobody, as the break ends the run.
extern volatile std::uint8_t dosBreakMarked;
/// Set by the critical-error handler, with the error's number in `dosCriticalError`.
extern volatile std::uint8_t dosCriticalErrorSeen;
/// The number of the last critical error (0 write-protected disk, 2 drive not ready, ...).
extern volatile std::uint8_t dosCriticalError;
/// The vectors found at the start, offset and segment: int 1Bh, 23h and 24h.
extern std::uint16_t dosFoundVectors[3][2];
}

/// Puts the program's handlers in place, noting the vectors found. Only once.
void takeOverInterrupts();

/// Puts back the vectors found by `takeOverInterrupts`. Safe to call twice, and before it.
void giveBackInterrupts();

/// Gives back the vectors and ends the process with `code` through DOS.
[[noreturn]] void endDosProcess(std::uint8_t code);
