#include "frame/input_file.h"

#include <algorithm>

#include "frame/frame.h"
#include "frame/number_token.h"

namespace {

/// The longest token that `readInteger` takes; longer runs leave the rest in place.
constexpr std::size_t kLongestToken = 32;

/// Bytes of value 32 or less stand between numbers; Ctrl-Z among them ends the text.
bool isSeparator(unsigned char byte) {
  return byte <= ' ';
}

/// Whether reading may go ahead: nothing after a failure, 104 on a closed file.
bool mayRead(Frame& frame) {
  if (frame.ioStatus != 0) {
    return false;
  }
  if (!frame.inputFile.isOpen) {
    frame.ioStatus = kFileNotOpenForInput;
    return false;
  }
  return true;
}

/// Reads the next block once the current one is used up. False at the end of
/// the file and after a failed read. Kept apart from the byte-by-byte paths,
/// which it would otherwise slow down.
[[gnu::noinline]] bool readNextBlock(Frame& frame) {
  InputFile& file = frame.inputFile;
  if (file.endReached || frame.ioStatus != 0) {
    return false;
  }
  std::size_t got = 0;
  ErrorNumber error =
      frame.platform.files->read(file.handle, file.buffer, InputFile::kBufferSize, got);
  file.position = 0;
  file.count = 0;
  if (error != 0) {
    frame.ioStatus = error;
    return false;
  }
  if (got == 0) {
    file.endReached = true;
    return false;
  }
  file.count = static_cast<std::uint16_t>(got);
  return true;
}

/// Looks at the next byte without taking it. False at the end of the file
/// and after a failed read.
inline bool peekByte(Frame& frame, unsigned char& byte) {
  InputFile& file = frame.inputFile;
  if (file.position == file.count && !readNextBlock(frame)) {
    return false;
  }
  byte = file.buffer[file.position];
  return true;
}

void takeByte(Frame& frame) {
  ++frame.inputFile.position;
}

/// Whether `byte` may be the letter of a line of one byte: a CR would make
/// the line empty, and a Ctrl-Z ends the text. Both are control bytes, which
/// letters seldom are, so most letters take one comparison.
bool opensShortLine(unsigned char byte) {
  return byte > kControlZ || (byte != kCarriageReturn && byte != kControlZ);
}

}  // namespace

void openInputFile(Frame& frame, const char* name) {
  if (frame.ioStatus != 0) {
    return;
  }
  InputFile& file = frame.inputFile;
  file.position = 0;
  file.count = 0;
  file.endReached = false;
  ErrorNumber error = frame.platform.files->openForReading(name, file.handle);
  if (error != 0) {
    frame.ioStatus = error;
    return;
  }
  file.isOpen = true;
}

void closeInputFile(Frame& frame) {
  if (frame.ioStatus != 0) {
    return;
  }
  InputFile& file = frame.inputFile;
  if (!file.isOpen) {
    frame.ioStatus = kFileNotOpen;
    return;
  }
  file.isOpen = false;
  ErrorNumber error = frame.platform.files->close(file.handle);
  if (error != 0) {
    frame.ioStatus = error;
  }
}

Text readText(Frame& frame, std::uint8_t limit) {
  Text text{};
  if (!mayRead(frame)) {
    return text;
  }
  unsigned char byte = 0;
  while (text.length < limit && peekByte(frame, byte) && byte != kCarriageReturn &&
         byte != kControlZ) {
    text.bytes[text.length++] = byte;
    takeByte(frame);
  }
  return text;
}

unsigned char readChar(Frame& frame) {
  unsigned char byte = 0;
  if (!mayRead(frame) || !peekByte(frame, byte)) {
    return kControlZ;
  }
  takeByte(frame);
  return byte;
}

std::int32_t readInteger(Frame& frame) {
  if (!mayRead(frame)) {
    return 0;
  }
  // Blanks, tabs, line ends and other control bytes before the number, across lines.
  unsigned char byte = 0;
  bool more = peekByte(frame, byte);
  while (more && isSeparator(byte) && byte != kControlZ) {
    takeByte(frame);
    more = peekByte(frame, byte);
  }
  if (!more || byte == kControlZ) {
    return 0;
  }
  char token[kLongestToken];
  std::size_t length = 0;
  while (length < kLongestToken && peekByte(frame, byte) && !isSeparator(byte)) {
    token[length++] = static_cast<char>(byte);
    takeByte(frame);
  }
  if (frame.ioStatus != 0) {
    return 0;
  }
  std::int32_t value = 0;
  if (!parseNumberToken({token, length}, value)) {
    frame.ioStatus = kInvalidNumericFormat;
    return 0;
  }
  return value;
}

void skipLine(Frame& frame) {
  if (!mayRead(frame)) {
    return;
  }
  unsigned char byte = 0;
  while (peekByte(frame, byte) && byte != kControlZ) {
    takeByte(frame);
    if (byte == kCarriageReturn) {
      if (peekByte(frame, byte) && byte == kLineFeed) {
        takeByte(frame);
      }
      return;
    }
  }
}

bool atEnd(Frame& frame) {
  unsigned char byte = 0;
  if (!mayRead(frame) || !peekByte(frame, byte)) {
    return true;
  }
  return byte == kControlZ;
}

std::uint16_t readShortLines(Frame& frame, unsigned char* letters, std::uint16_t limit) {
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
    while (letter != runEnd && opensShortLine(line[0]) &&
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
    if (!opensShortLine(line[0]) || line[1] != kCarriageReturn) {
      break;
    }
    letters[taken++] = line[0];
    position += 2;
  }
  file.position = static_cast<std::uint16_t>(position);
  return static_cast<std::uint16_t>(taken);
}
