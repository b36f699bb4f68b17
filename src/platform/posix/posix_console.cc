#include "platform/posix/posix_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/break_mark.h"
#include "platform/posix/breakable_waits.h"
#include "platform/posix/screen_buffer.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/whole_write.h"
#include "platform/posix/window_resize.h"

namespace {

constexpr int kStandardInput = 0;

/// The keyboard's bytes from a descriptor, one `read` each, so that no byte
/// after the line is taken from whoever reads the descriptor next. Only the
/// rest of a key's sequence is waited for with a time limit.
class DescriptorByteSource : public ByteSource {
 public:
  explicit DescriptorByteSource(int descriptor) : descriptor_(descriptor) {}

  ByteRead next(int timeoutMilliseconds) override {
    if (timeoutMilliseconds >= 0) {
      pollfd wait = {descriptor_, POLLIN, 0};
      int ready = pollUnlessBreak(wait, timeoutMilliseconds);
      if (ready < 0) {
        return {errno == EINTR ? ByteReadKind::interrupted : ByteReadKind::ended, 0};
      }
      if (ready == 0) {
        return {ByteReadKind::timedOut, 0};
      }
    }
    unsigned char byte;
    ssize_t got = readUnlessBreak(descriptor_, &byte, 1);
    if (got == 1) {
      return {ByteReadKind::byte, byte};
    }
    if (got < 0 && errno == EINTR) {
      // A break, or a stop and continue: the frame looks at the mark.
      return {ByteReadKind::interrupted, 0};
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait = {descriptor_, POLLIN, 0};
      pollUnlessBreak(wait, -1);  // a descriptor set not to wait: wait here
      return {ByteReadKind::interrupted, 0};
    }
    // The end of the input, a terminal that went away (EIO), a closed
    // descriptor, or any other failure.
    return {ByteReadKind::ended, 0};
  }

 private:
  int descriptor_;
};

/// A key of the final wait read as a line: only a line end counts.
Key lineKeyOf(const ByteRead& read) {
  KeyKind kind = KeyKind::ignored;
  if (read.kind == ByteReadKind::ended) {
    kind = KeyKind::endOfInput;
  } else if (read.kind == ByteReadKind::byte && (read.byte == '\n' || read.byte == '\r')) {
    kind = KeyKind::enter;
  }
  return keyOf(kind);
}

}  // namespace

void PosixConsole::start() {
  if (started_) {
    return;
  }
  started_ = true;
  chooseTerminalCharacterSet(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                             characterSet_);
  // However the program ends, what it took over is given back.
  std::atexit(giveTerminalBack);
  terminal_ = openControllingTerminal();
  bool onTerminal = terminal_ >= 0;
  // Before the modes change, so that no signal can end the program in between.
  takeOverSignals(onTerminal);
  // A terminal that refuses key mode still shows the screen; its own line
  // editing and echo then serve the final wait.
  keyMode_ = onTerminal && enterKeyMode(terminal_);
  resizesSeen_ = resizeCount();
  renderer_.setUp(*characterSet_.display, onTerminal, onTerminal ? terminalWidth(terminal_) : 80);
  decoder_ = TerminalKeyDecoder(characterSet_.typedCharacters);
}

void PosixConsole::restore() {
  flushScreenOutput();
  giveTerminalBack();
}

void PosixConsole::takeNewWidth() {
  if (terminal_ < 0 || resizeCount() == resizesSeen_) {
    return;
  }
  // Noted before the width is asked, so that a change during the asking is taken next time.
  resizesSeen_ = resizeCount();
  renderer_.resize(terminalWidth(terminal_));
}

void PosixConsole::clearScreen() {
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  write(out, renderer_.clear(out));
}

// The report is shown outside the wait for a key: a change of the window's size since the last
// pass is taken before this one.
void PosixConsole::show(const unsigned char* bytes, std::size_t count) {
  takeNewWidth();
  renderer_.renderAll(bytes, count,
                      [this](const unsigned char* out, std::size_t length) { write(out, length); });
}

Key PosixConsole::readKey() {
  // Everything the screen showed is out before the program waits.
  flushScreenOutput();
  DescriptorByteSource source(terminal_ >= 0 ? terminal_ : kStandardInput);
  // Without key mode (no terminal, or one that refused it) a line is read as it comes.
  const Key key = keyMode_ ? decoder_.next(source) : lineKeyOf(source.next(-1));
  // A change of the window's size wakes the wait as a break does (no key, then), or came
  // before it or with the key: its width is taken here, once, and what the final wait echoes
  // and erases follows it.
  takeNewWidth();
  return key;
}

void PosixConsole::echo(const Key& key, LineInput& line) {
  if (!keyMode_) {
    return;  // the terminal has echoed the line itself
  }
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  write(out, renderer_.echo(key, line, out));
}

void PosixConsole::eraseEchoed(LineInput& line) {
  if (!keyMode_) {
    return;
  }
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  write(out, renderer_.erase(line, out));
}

bool PosixConsole::breakPending() {
  return breakMarked();
}

void PosixConsole::discardTypeAhead() {
  if (terminal_ >= 0) {
    tcflush(terminal_, TCIFLUSH);
  }
}

void PosixConsole::write(const unsigned char* bytes, std::size_t count) const {
  if (terminal_ >= 0) {
    writeFully(terminal_, bytes, count);  // one write per pass, shown at once
  } else {
    gatherScreenOutput(bytes, count);
  }
}
