#pragma once

#include <cstdint>

#include "platform/console.h"

/// The keys of a console's key events that the final wait tells apart by
/// the key itself, whatever character they give.
enum class ConsoleKey : std::uint8_t {
  other,      ///< any other key: what counts is the character it types
  enter,      ///< Enter, on the main keys or the numeric pad
  backspace,  ///< Backspace
  alt,        ///< Alt, whose release brings a character typed on the numeric pad
};

/// One key event of the console's input, as much of it as the final wait looks at.
struct KeyEvent {
  bool pressed;               ///< the key went down; false when it was released
  ConsoleKey key;             ///< the key, where the final wait tells it apart
  char16_t character;         ///< the UTF-16 unit that the key types; 0 for none
  std::uint16_t repeatCount;  ///< how often the key went down while held
};

/// Turns the console's key events into the keys of the final wait: Enter
/// and Backspace by their keys, whatever character they give; a typed
/// character as its UTF-16 units (two bytes each, low byte first, in
/// `Key::bytes`) and the columns that terminals give it (`columnsOf`), once
/// for each repeat; a character typed as two surrogate units in two events
/// as one key; control characters and keys that give no
/// character as ignored keys. A release gives no key, except that of Alt
/// with a character, which is how a character typed on the numeric pad
/// with Alt held comes.
class WindowsConsoleKeyDecoder {
 public:
  constexpr WindowsConsoleKeyDecoder() = default;

  /// Takes one event; its keys are then had from `next`, one at a time.
  void take(const KeyEvent& event);

  /// The next key of the events taken; false when they give none.
  bool next(Key& key);

  /// Forgets the keys and the half character that the events taken left.
  void reset();

 private:
  Key pending_ = {KeyKind::ignored, 0, {0, 0, 0, 0}};  ///< the key that `next` gives
  int pendingCount_ = 0;                               ///< how many more times
  char16_t highSurrogate_ = 0;  ///< the first half of a character; 0 for none
};
