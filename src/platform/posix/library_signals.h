#pragma once

#include <span>

/// Gives the two real-time signals that the C library keeps for itself the
/// action that `handler` has for the first of `takenOver` that has it, unless
/// they were ignored at the start; where that cannot be done soundly, they
/// keep their default, which ends the process too.
void takeOverLibrarySignals(void (*handler)(int), std::span<const int> takenOver);
