#pragma once

#include <cstddef>

/// Writes all `count` bytes to `descriptor`: retries a write that a signal
/// interrupted, continues after a short one, waits while a non-blocking
/// descriptor is full. An error loses the rest of the bytes, silently. Once
/// a break is marked it no longer waits: what the descriptor takes at once
/// is written and the rest is lost, and the program acts on the break next.
void writeFully(int descriptor, const unsigned char* bytes, std::size_t count);
