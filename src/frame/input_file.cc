#include "frame/input_file.h"

#include <cstddef>
#include <cstring>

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

/// A word of the block, read eight bytes at a time.
using BlockWord = std::uint64_t;

/// A word whose every byte is `byte`.
constexpr BlockWord everyByte(unsigned char byte) {
  return ~BlockWord{0} / 0xFF * byte;
}

/// Whether a byte of `word` is `byte`: xor'ed with `byte`, such a byte is 0, and taking 1 from
/// every byte then sets the top bit of the lowest 0, where the top bit was clear.
inline bool holdsByte(BlockWord word, unsigned char byte) {
  BlockWord differences = word ^ everyByte(byte);
  return ((differences - everyByte(1)) & ~differences & everyByte(0x80)) != 0;
}

/// Takes the bytes of the current block up to its next CR or Ctrl-Z, or to its end. It reads
/// nothing, so the bytes of a line hundreds of megabytes long pass in a loop of their own,
/// apart from the reads of the blocks, and a word of them at a time.
[[gnu::noinline]] void passLineBytes(InputFile& file) {
  std::size_t position = file.position;
  const std::size_t count = file.count;
  while (count - position >= sizeof(BlockWord)) {
    BlockWord word = 0;
    std::memcpy(&word, file.buffer + position, sizeof word);
    if (holdsByte(word, kCarriageReturn) || holdsByte(word, kControlZ)) {
      break;
    }
    position += sizeof word;
  }
  while (position != count && file.buffer[position] != kCarriageReturn &&
         file.buffer[position] != kControlZ) {
    ++position;
  }
  file.position = static_cast<std::uint16_t>(position);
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
    if (byte == kCarriageReturn) {
      takeByte(frame);
      if (peekByte(frame, byte) && byte == kLineFeed) {
        takeByte(frame);
      }
      return;
    }
    passLineBytes(frame.inputFile);
  }
}

bool atEnd(Frame& frame) {
  unsigned char byte = 0;
  if (!mayRead(frame) || !peekByte(frame, byte)) {
    return true;
  }
  return byte == kControlZ;
}
