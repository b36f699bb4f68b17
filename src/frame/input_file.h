#pragma once

#include <cstdint>

#include "frame/text.h"
#include "platform/file_service.h"

struct Frame;

/// The program's one input text file, read strictly forward through a block buffer.
struct InputFile {
  static constexpr std::uint16_t kBufferSize = 4096;

  bool isOpen;                        ///< open for reading; closed at start-up
  bool endReached;                    ///< the file service has given its last byte
  FileHandle handle;                  ///< the open file
  std::uint16_t position;             ///< index of the next byte in `buffer`
  std::uint16_t count;                ///< bytes of the current block in `buffer`
  unsigned char buffer[kBufferSize];  ///< the current block of the file
};

/// Opens the input file on `name`, at its first byte: error 2 when there is none.
void openInputFile(Frame& frame, const char* name);

/// Releases the input file.
void closeInputFile(Frame& frame);

/// Takes bytes up to the next CR or Ctrl-Z (which stay), at most `limit` of them.
Text readText(Frame& frame, std::uint8_t limit);

/// Takes the next byte whatever it is; yields Ctrl-Z at the end of the file.
unsigned char readChar(Frame& frame);

/// Takes a number after any blanks and line ends: decimal, or "$" and hex digits,
/// with an optional sign (`parseNumberToken`). Error 106 when the next token is no such
/// number; 0 at the end.
std::int32_t readInteger(Frame& frame);

/// Takes the rest of the line and its line end (CR, or CR LF); stops in front of a Ctrl-Z.
void skipLine(Frame& frame);

/// Whether the text has ended: no byte left, or a Ctrl-Z next.
bool atEnd(Frame& frame);

/// Takes lines of one byte and a line end from what the current block already
/// holds, at most `limit` of them, and stores their bytes from `letters` on;
/// gives the number of lines taken. For each line it takes what `atEnd`,
/// `readChar` and `skipLine` in turn would, without reading from the file. It
/// stops in front of any other line: one whose first byte is a CR or a Ctrl-Z,
/// one whose second byte is no CR, and one that the block does not hold up to
/// the byte after its CR, which tells whether an LF belongs to the line end.
/// Nothing while the file is closed or a step has failed.
std::uint16_t readShortLines(Frame& frame, unsigned char* letters, std::uint16_t limit);
