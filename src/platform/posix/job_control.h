#pragma once

#include <csignal>

// Job control with a terminal: a stop from outside gives the terminal back
// until the program continues, and a continue takes it again.

/// Adds the stopping signals and SIGCONT to `signals`.
void addJobControlSignals(sigset_t& signals);

/// Takes the stopping signals and SIGCONT over, each handler blocking
/// `blocked` while it runs.
void takeOverJobControl(const sigset_t& blocked);
