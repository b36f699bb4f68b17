#pragma once

#include <cstdint>

// The general reader, whose steps take whatever lines this path leaves.
#include "frame/input_file.h"

struct Frame;

/// Takes lines of one byte and a line end from what the current block already
/// holds, at most `limit` of them, and stores their bytes from `letters` on;
/// gives the number of lines taken. For each line it takes what `atEnd`,
/// `readChar` and `skipLine` in turn would, without reading from the file. It
/// stops in front of any other line: one whose first byte is a CR or a Ctrl-Z,
/// one whose second byte is no CR, and one that the block does not hold up to
/// the byte after its CR, which tells whether an LF belongs to the line end.
/// Nothing while the file is closed or a step has failed.
std::uint16_t readOneLetterLines(Frame& frame, unsigned char* letters, std::uint16_t limit);
