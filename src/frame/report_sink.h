#pragma once

#include <cstdint>
#include <string_view>

#include "frame/text.h"
#include "platform/file_service.h"

struct Frame;

/// Where a sink's buffer goes when it is passed on.
enum class SinkTarget : std::uint8_t {
  display,  ///< the console display, at the cursor; a pass cannot fail
  file,     ///< a file, in one write request per pass; a pass can fail
};

/// A text output target with a 128-byte buffer: the `screen` or the `resultFile`.
struct ReportSink {
  static constexpr std::uint8_t kBufferSize = 128;

  bool isOpen;                        ///< open for writing; closed at start-up
  SinkTarget target;                  ///< the display or a file
  FileHandle handle;                  ///< the file, for a file sink
  std::uint8_t count;                 ///< bytes waiting in `buffer`
  unsigned char buffer[kBufferSize];  ///< bytes not yet passed on
};

/// Opens `sink` on the console display.
void openScreenSink(Frame& frame, ReportSink& sink);

/// Creates the file `name` (emptying one that is there) and opens `sink` on it.
void createFileSink(Frame& frame, ReportSink& sink, const char* name);

/// Passes on the bytes still buffered and closes the file; the sink is closed
/// afterwards even when either step failed.
void closeFileSink(Frame& frame, ReportSink& sink);

/// Writes the bytes of `text` unchanged.
void writeText(Frame& frame, ReportSink& sink, std::string_view text);
void writeText(Frame& frame, ReportSink& sink, const Text& text);

/// Writes the single byte `c`.
void writeChar(Frame& frame, ReportSink& sink, unsigned char c);

/// Writes `value` in decimal: a "-" when negative, no padding, no plus sign.
void writeInteger(Frame& frame, ReportSink& sink, std::int32_t value);

/// Writes CR LF; on the display it also passes the buffer on, so the line shows at once.
void endLine(Frame& frame, ReportSink& sink);

/// Passes the buffered bytes on to the sink's target and empties the buffer.
/// The callers look at the break key after a pass to the display.
void passOnBuffer(Frame& frame, ReportSink& sink);
