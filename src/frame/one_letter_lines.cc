#include "frame/one_letter_lines.h"

#include <algorithm>
#include <cstddef>

#include "frame/frame.h"

namespace {

/// Whether `byte` may be the letter of a line of one byte: a CR would make
/// the line empty, and a Ctrl-Z ends the text. Both are control bytes, which
/// letters seldom are, so most letters take one comparison.
bool opensOneLetterLine(unsigned char byte) {
  return byte > kControlZ || (byte != kCarriageReturn && byte != kControlZ);
}

}  // namespace

std::uint16_t readOneLetterLines(Frame& frame, unsigned char* letters, std::uint16_t limit) {
  InputFile& file = frame.inputFile;
  // A line's letter, its CR and the byte after the CR must all be in the
  // block, so a line starts at most three bytes before the block's end.
  if (frame.ioStatus != 0 || !file.isOpen || file.count < 3) {
    return 0;
  }
  // Copies of the file's fields: the stores of the letters would otherwise
  // make the compiler fetch them again for every line.
  const unsigned char* const bytes = file.buffer;
  const std::size_t lastStart = file.count - 3u;
  std::size_t position = file.position;
  std::size_t taken = 0;
  while (taken < limit && position <= lastStart) {
    // A run of lines ended by CR LF, the common kind, no longer than both the
    // limit and the block have room for: one bound to test per line, and the
    // CR and the LF compared as one 16-bit value.
    const std::size_t room = std::min<std::size_t>(limit - taken, (lastStart - position) / 3 + 1);
    const unsigned char* line = bytes + position;
    unsigned char* letter = letters + taken;
    unsigned char* const runEnd = letter + room;
    while (letter != runEnd && opensOneLetterLine(line[0]) &&
           (line[1] | line[2] << 8) == (kCarriageReturn | kLineFeed << 8)) {
      *letter++ = line[0];
      line += 3;
    }
    taken = static_cast<std::size_t>(letter - letters);
    position = static_cast<std::size_t>(line - bytes);
    if (letter == runEnd) {
      continue;
    }
    // Within the room, a line of another kind: one ended by a CR alone, whose
    // next byte is no LF, or no line of one byte at all.
    if (!opensOneLetterLine(line[0]) || line[1] != kCarriageReturn) {
      break;
    }
    letters[taken++] = line[0];
    position += 2;
  }
  file.position = static_cast<std::uint16_t>(position);
  return static_cast<std::uint16_t>(taken);
}
