#include "platform/browser/browser_console.h"

#include "platform/browser/page_imports.h"

namespace {

/// The bytes typed on the page's terminal. The terminal never ends: the page
/// ends the run by starting another one.
class TypedByteSource : public ByteSource {
 public:
  ByteRead next(int timeoutMilliseconds) override {
    int typed = pageWaitForTypedByte(timeoutMilliseconds);
    if (typed == kTimedOut) {
      return {ByteReadKind::timedOut, 0};
    }
    if (typed == kBreakPressed) {
      return {ByteReadKind::interrupted, 0};
    }
    return {ByteReadKind::byte, static_cast<unsigned char>(typed)};
  }
};

}  // namespace

void BrowserConsole::start() {
  renderer_.setUp(displayTableOf(CharacterSet::utf8), true, kColumns);
}

void BrowserConsole::restore() {
  // The page keeps the terminal as the program left it, and nothing else was taken over.
}

void BrowserConsole::clearScreen() {
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  pageShowOnTerminal(out, renderer_.clear(out));
}

void BrowserConsole::show(const unsigned char* bytes, std::size_t count) {
  renderer_.renderAll(bytes, count, pageShowOnTerminal);
}

Key BrowserConsole::readKey() {
  TypedByteSource source;
  return decoder_.next(source);
}

void BrowserConsole::echo(const Key& key, LineInput& line) {
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  pageShowOnTerminal(out, renderer_.echo(key, line, out));
}

void BrowserConsole::eraseEchoed(LineInput& line) {
  unsigned char out[TerminalScreenRenderer::kLongestControl];
  pageShowOnTerminal(out, renderer_.erase(line, out));
}

bool BrowserConsole::breakPending() {
  return pageBreakKeyPressed();
}

void BrowserConsole::discardTypeAhead() {
  pageDiscardTypedBytes();
}
