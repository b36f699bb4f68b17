#pragma once

#include <windows.h>

#include <cstddef>

/// Writes all `count` bytes to a file, pipe or console by its handle, going on
/// after a short write. A failure loses the rest of the bytes, silently. A
/// break while it waits ends the program at once (`OutputWrite`).
void writeFully(HANDLE handle, const unsigned char* bytes, std::size_t count);
