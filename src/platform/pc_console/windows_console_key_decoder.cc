/*
 * Turns console key events into keys for the typed line. `take` leaves one key pending with its
 * repeat count, and `next` hands it out until the count is used up. A later `take` that yields a
 * key replaces what still waits, so `next` has to be drained between events.
 */
#include "platform/pc_console/windows_console_key_decoder.h"

#include "platform/pc_console/character_width.h"

namespace {

constexpr bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Control characters of both ranges, Ctrl-Z, Ctrl-C and DEL (Ctrl-Backspace) among them.
constexpr bool isControl(char16_t unit) {
  return unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
}

/// Adds one UTF-16 unit to a character's key, low byte first.
void append(Key& key, char16_t unit) {
  key.bytes[key.length++] = static_cast<unsigned char>(unit & 0xFF);
  key.bytes[key.length++] = static_cast<unsigned char>((unit >> 8) & 0xFF);
}

Key characterOf(char16_t unit) {
  Key key = keyOf(KeyKind::character);
  append(key, unit);
  key.columns = static_cast<std::uint8_t>(columnsOf(unit));
  return key;
}

Key characterOf(char16_t high, char16_t low) {
  Key key = keyOf(KeyKind::character);
  append(key, high);
  append(key, low);
  // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the width is that of
  // the whole character.
  char32_t character = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                       (static_cast<char32_t>(low) - 0xDC00);
  key.columns = static_cast<std::uint8_t>(columnsOf(character));
  return key;
}

}  // namespace

void WindowsConsoleKeyDecoder::take(const KeyEvent& event) {
  bool altCharacter = !event.pressed && event.key == ConsoleKey::alt && event.character != 0;
  // Leaving before `highSurrogate_` is cleared lets a pair survive a key release between its
  // halves.
  if (!event.pressed && !altCharacter) {
    return;
  }
  int count = event.repeatCount > 0 ? event.repeatCount : 1;
  char16_t unit = event.character;
  // Cleared for every other event, so a half followed by anything but its low half is dropped.
  char16_t high = highSurrogate_;
  highSurrogate_ = 0;
  // Tested by key first: the control characters CR and BS would end as ignored below.
  if (event.key == ConsoleKey::enter) {
    pending_ = keyOf(KeyKind::enter);
  } else if (event.key == ConsoleKey::backspace) {
    pending_ = keyOf(KeyKind::backspace);
  } else if (isHighSurrogate(unit)) {
    highSurrogate_ = unit;
    return;
  } else if (isLowSurrogate(unit)) {
    pending_ = high != 0 ? characterOf(high, unit) : keyOf(KeyKind::ignored);
    count = 1;
  } else if (unit == 0 || isControl(unit)) {
    pending_ = keyOf(KeyKind::ignored);
    count = 1;
  } else {
    pending_ = characterOf(unit);
  }
  pendingCount_ = count;
}

bool WindowsConsoleKeyDecoder::next(Key& key) {
  if (pendingCount_ == 0) {
    return false;
  }
  --pendingCount_;
  key = pending_;
  return true;
}

// Forgets a waiting half too, so a low half arriving next is ignored.
void WindowsConsoleKeyDecoder::reset() {
  pendingCount_ = 0;
  highSurrogate_ = 0;
}
