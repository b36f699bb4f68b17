#pragma once

#include <cstddef>

/// Writes all `count` bytes to `descriptor`: retries a write that a signal
/// interrupted, continues after a short one, waits while a non-blocking
/// descriptor is full. An error loses the rest of the bytes, silently.
void writeFully(int descriptor, const unsigned char* bytes, std::size_t count);
