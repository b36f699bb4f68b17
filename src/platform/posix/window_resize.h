#pragma once

#include <csignal>

/// Takes SIGWINCH over, which counts the changes of the terminal window's
/// size and wakes the wait for a key; its handler blocks `blocked` while it runs.
void takeOverWindowResize(const sigset_t& blocked);

/// The number of changes of the terminal window's size so far.
int resizeCount();
