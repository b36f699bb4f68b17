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
