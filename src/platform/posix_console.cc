#include "platform/posix_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/character_set.h"
#include "platform/file_descriptor_output.h"
#include "platform/terminal_modes.h"

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

/// Room for one pass of the program's 128-byte screen buffer, each byte at its longest.
constexpr std::size_t kPassCapacity = 128 * ScreenRenderer::kLongestByte;

/// The keyboard's bytes from a descriptor, one `read` each. The caller keeps
/// SIGINT blocked; each wait unblocks it only while it sleeps, so that a break
/// key pressed before the wait wakes it as surely as one pressed during it.
class DescriptorByteSource : public ByteSource {
 public:
  DescriptorByteSource(int descriptor, const sigset_t& waitMask)
      : descriptor_(descriptor), waitMask_(waitMask) {}

  ByteRead next(int timeoutMilliseconds) override {
    if (breakMarked()) {
      return {ByteReadKind::interrupted, 0};
    }
    pollfd wait = {descriptor_, POLLIN, 0};
    timespec timeout = {timeoutMilliseconds / 1000, (timeoutMilliseconds % 1000) * 1000000L};
    int ready = ppoll(&wait, 1, timeoutMilliseconds < 0 ? nullptr : &timeout, &waitMask_);
    if (ready < 0) {
      return {errno == EINTR ? ByteReadKind::interrupted : ByteReadKind::ended, 0};
    }
    if (ready == 0) {
      return {ByteReadKind::timedOut, 0};
    }
    if ((wait.revents & POLLNVAL) != 0) {
      return {ByteReadKind::ended, 0};  // standard input is closed
    }
    unsigned char byte;
    ssize_t got = ::read(descriptor_, &byte, 1);
    if (got == 1) {
      return {ByteReadKind::byte, byte};
    }
    if (got < 0 && errno == EINTR) {
      return {ByteReadKind::interrupted, 0};
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return {ByteReadKind::timedOut, 0};  // another reader took the byte
    }
    // The end of the input, a terminal that went away (EIO), or any other failure.
    return {ByteReadKind::ended, 0};
  }

 private:
  int descriptor_;
  const sigset_t& waitMask_;
};

/// A key of the final wait read from standard input: only a line end counts.
Key lineKeyOf(const ByteRead& read) {
  KeyKind kind = KeyKind::ignored;
  if (read.kind == ByteReadKind::ended) {
    kind = KeyKind::endOfInput;
  } else if (read.kind == ByteReadKind::byte && (read.byte == '\n' || read.byte == '\r')) {
    kind = KeyKind::enter;
  }
  return {kind, 0, {0, 0, 0, 0}};
}

}  // namespace

void PosixConsole::start() {
  if (started_) {
    return;
  }
  started_ = true;
  CharacterSet set =
      characterSetOfLocale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  // However the program ends, the terminal and the signals are given back.
  std::atexit(restoreTerminalAndSignals);
  takeOverSignals();
  terminal_ = openControllingTerminal();
  if (terminal_ >= 0 && !enterKeyMode(terminal_)) {
    ::close(terminal_);
    terminal_ = -1;
  }
  bool onTerminal = terminal_ >= 0;
  renderer_.setUp(displayTableOf(set), onTerminal, onTerminal ? terminalWidth(terminal_) : 80);
  decoder_ = KeyDecoder(set == CharacterSet::utf8);
}

void PosixConsole::restore() {
  restoreTerminalAndSignals();
}

void PosixConsole::clearScreen() {
  unsigned char out[ScreenRenderer::kLongestControl];
  write(out, renderer_.clear(out));
}

void PosixConsole::show(const unsigned char* bytes, std::size_t count) {
  unsigned char out[kPassCapacity];
  std::size_t done = 0;
  do {
    std::size_t consumed = 0;
    std::size_t length = renderer_.render(bytes + done, count - done, out, sizeof out, consumed);
    write(out, length);
    done += consumed;
  } while (done < count);
}

Key PosixConsole::readKey() {
  sigset_t breakSignal;
  sigset_t previous;
  sigemptyset(&breakSignal);
  sigaddset(&breakSignal, SIGINT);
  sigprocmask(SIG_BLOCK, &breakSignal, &previous);
  sigset_t waitMask = previous;
  sigdelset(&waitMask, SIGINT);

  Key key;
  if (terminal_ >= 0) {
    DescriptorByteSource source(terminal_, waitMask);
    key = decoder_.next(source);
  } else {
    DescriptorByteSource source(kStandardInput, waitMask);
    key = lineKeyOf(source.next(-1));
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return key;
}

void PosixConsole::echo(const Key& key) {
  unsigned char out[ScreenRenderer::kLongestControl];
  write(out, renderer_.echo(key, out));
}

void PosixConsole::eraseEchoed() {
  unsigned char out[ScreenRenderer::kLongestControl];
  write(out, renderer_.erase(out));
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
  writeFully(terminal_ >= 0 ? terminal_ : kStandardOutput, bytes, count);
}
