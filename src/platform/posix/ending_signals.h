#pragma once

#include <csignal>

// The signals whose default action ends the program: with a terminal, each
// first gives the terminal back, then ends the program by that same signal,
// so that whoever started it sees what ended it.

/// Adds the ending signals to `signals`.
void addEndingSignals(sigset_t& signals);

/// Takes the ending signals over, each handler blocking `blocked` while it runs.
void takeOverEndingSignals(const sigset_t& blocked);
