#include "frame/report_sink.h"

#include "frame/break_key.h"
#include "frame/frame.h"

namespace {

/// Whether a write may go ahead: nothing after a failure, 105 on a closed sink.
bool mayWrite(Frame& frame, const ReportSink& sink) {
  if (frame.ioStatus != 0) {
    return false;
  }
  if (!sink.isOpen) {
    frame.ioStatus = kFileNotOpenForOutput;
    return false;
  }
  return true;
}

/// Passes the buffer on, and on the display looks at the break key after it.
void passOnAndCheck(Frame& frame, ReportSink& sink) {
  passOnBuffer(frame, sink);
  if (sink.target == SinkTarget::display) {
    checkBreakKey(frame);
  }
}

/// Puts bytes into the buffer, passing it on whenever it fills up. Stops
/// as soon as a pass fails: every further byte would be skipped anyway.
void putBytes(Frame& frame, ReportSink& sink, const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length && frame.ioStatus == 0; ++i) {
    sink.buffer[sink.count++] = bytes[i];
    if (sink.count == ReportSink::kBufferSize) {
      passOnAndCheck(frame, sink);
    }
  }
}

}  // namespace

void openScreenSink(Frame& /*frame*/, ReportSink& sink) {
  sink.target = SinkTarget::display;
  sink.count = 0;
  sink.isOpen = true;
}

void createFileSink(Frame& frame, ReportSink& sink, const char* name) {
  if (frame.ioStatus != 0) {
    return;
  }
  sink.target = SinkTarget::file;
  sink.count = 0;
  ErrorNumber error = frame.platform.files->createForWriting(name, sink.handle);
  if (error != 0) {
    frame.ioStatus = error;
    return;
  }
  sink.isOpen = true;
}

void closeFileSink(Frame& frame, ReportSink& sink) {
  if (frame.ioStatus != 0) {
    return;
  }
  if (!sink.isOpen) {
    frame.ioStatus = kFileNotOpen;
    return;
  }
  passOnBuffer(frame, sink);
  ErrorNumber closeError = frame.platform.files->close(sink.handle);
  if (closeError != 0) {
    frame.ioStatus = closeError;
  }
  sink.isOpen = false;
}

void passOnBuffer(Frame& frame, ReportSink& sink) {
  std::uint8_t count = sink.count;
  sink.count = 0;
  if (count == 0) {
    return;
  }
  if (sink.target == SinkTarget::display) {
    frame.platform.console->show(sink.buffer, count);
    return;
  }
  ErrorNumber error = frame.platform.files->write(sink.handle, sink.buffer, count);
  if (error != 0 && frame.ioStatus == 0) {
    frame.ioStatus = error;
  }
}

void writeText(Frame& frame, ReportSink& sink, std::string_view text) {
  if (mayWrite(frame, sink)) {
    putBytes(frame, sink, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
}

void writeText(Frame& frame, ReportSink& sink, const Text& text) {
  writeText(frame, sink, text.view());
}

void writeChar(Frame& frame, ReportSink& sink, unsigned char c) {
  if (mayWrite(frame, sink)) {
    putBytes(frame, sink, &c, 1);
  }
}

void writeInteger(Frame& frame, ReportSink& sink, std::int32_t value) {
  // The magnitude as unsigned, so that -2^31 has one too.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  unsigned char digits[11];
  std::size_t start = sizeof digits;
  do {
    digits[--start] = static_cast<unsigned char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) {
    digits[--start] = '-';
  }
  if (mayWrite(frame, sink)) {
    putBytes(frame, sink, digits + start, sizeof digits - start);
  }
}

void endLine(Frame& frame, ReportSink& sink) {
  if (!mayWrite(frame, sink)) {
    return;
  }
  static constexpr unsigned char kLineEnd[] = {kCarriageReturn, kLineFeed};
  putBytes(frame, sink, kLineEnd, sizeof kLineEnd);
  if (sink.target == SinkTarget::display && frame.ioStatus == 0 && sink.count != 0) {
    passOnAndCheck(frame, sink);
  }
}
