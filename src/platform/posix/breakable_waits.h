#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

// The system calls that wait, cut short by a break: once one has come, none
// of them waits again.

/// Cuts the wait in progress short, and every later one: from the SIGINT
/// handler, after the break is marked. Async-signal-safe.
void cutWaitsShort();

/// `read(2)`, cut short by a break: -1 with errno EINTR when the break comes
/// before or during the wait, with no moment in which a break could go
/// unnoticed until the next byte arrives.
ssize_t readUnlessBreak(int descriptor, unsigned char* buffer, std::size_t count);

/// `poll(2)` on one descriptor, cut short by a break in the same way.
int pollUnlessBreak(pollfd& wait, int timeoutMilliseconds);

/// `write(2)`, which waits only while no break is marked: once one is, before
/// or during the write, it takes what the descriptor takes at once, and
/// fails with EAGAIN where it would wait, or with EINTR where the break woke
/// its wait. A write that did not wait is done whatever the break, so that
/// its outcome, a failure too, is never lost to it. A break is so never used
/// up by one wait and forgotten by the next.
ssize_t writeUnlessBreak(int descriptor, const unsigned char* bytes, std::size_t count);
