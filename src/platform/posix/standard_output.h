#pragma once

#include <cstddef>

/// Writes all `count` bytes to standard output, as `writeFully` does: the
/// screen's bytes when there is no terminal, and the error report after them.
void writeToStandardOutput(const unsigned char* bytes, std::size_t count);
