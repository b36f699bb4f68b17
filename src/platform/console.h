#pragma once

#include <cstddef>
#include <cstdint>

/// What one key press of the final line input amounts to.
enum class KeyKind : std::uint8_t {
  ignored,     ///< no character: cursor and function keys, control bytes, a broken-off read
  character,   ///< a typed character, to be kept and echoed
  backspace,   ///< removes the last kept character
  enter,       ///< ends the line
  endOfInput,  ///< the keyboard has nothing more to give: ends the line too
};

/// One key press, as the console's keyboard reads it.
struct Key {
  KeyKind kind;            ///< what the key does to the line
  std::uint8_t length;     ///< bytes of `bytes` in use, for a character
  unsigned char bytes[4];  ///< the character in its console's encoding (UTF-16LE on Windows)
  /// The columns a character takes: 1, or 2 for a wide one, or 0 for one that
  /// joins the character before it (a combining mark, a zero-width joiner).
  std::uint8_t columns = 1;
};

/// A key that is no character: its kind alone.
constexpr Key keyOf(KeyKind kind) {
  return {kind, 0, {0, 0, 0, 0}};
}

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

  /// Shows a typed character at the cursor.
  virtual void echo(const Key& key) = 0;

  /// Erases the last echoed character and puts the cursor where it stood.
  virtual void eraseEchoed() = 0;

  /// Whether the break key has been pressed since the run began.
  virtual bool breakPending() = 0;

  /// Throws away keys typed ahead and not yet read.
  virtual void discardTypeAhead() = 0;
};
