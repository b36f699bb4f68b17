#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/line_input.h"

/// The console: the display that the `screen` shows on, the keyboard of the
/// final wait, and the break key. Tests put a recording console in its place.
class Console {
 public:
  virtual ~Console() = default;

  /// Takes over the display, the keyboard and the break key for the run.
  virtual void start() = 0;

  /// Gives back what `start` took over, as it was found. Safe to call twice.
  virtual void restore() = 0;

  /// Blanks the whole display and puts the cursor at its top-left corner.
  virtual void clearScreen() = 0;

  /// Shows code page 852 bytes at the cursor: one pass of the screen buffer.
  /// BEL beeps, BS, LF and CR move the cursor; every other byte is a character.
  virtual void show(const unsigned char* bytes, std::size_t count) = 0;

  /// Waits for the next key of the final line input.
  virtual Key readKey() = 0;

  /// Shows a typed character at the cursor: after `line` took it, the
  /// character `line` kept last, or one that joined it; or Enter.
  virtual void echo(const Key& key, LineInput& line) = 0;

  /// Erases the character `line` kept last, before `line` lets it go, and
  /// puts the cursor where it stood.
  virtual void eraseEchoed(LineInput& line) = 0;

  /// Whether the break key has been pressed since the run began.
  virtual bool breakPending() = 0;

  /// Throws away keys typed ahead and not yet read.
  virtual void discardTypeAhead() = 0;
};
