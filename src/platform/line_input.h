#pragma once

#include <algorithm>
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
  KeyKind kind;         ///< what the key does to the line
  std::uint8_t length;  ///< bytes of `bytes` in use, for a character
  /// The character as the console's keyboard gives it: in the terminal's
  /// character set on a terminal and on the page (UTF-8 there), code page 852
  /// on MS-DOS, one or two UTF-16LE units on the Windows console.
  unsigned char bytes[4];
  /// The columns a character takes: 1, or 2 for a wide one, or 0 for one that
  /// joins the character before it (a combining mark, a zero-width joiner).
  std::uint8_t columns = 1;
};

/// A key that is no character: its kind alone.
constexpr Key keyOf(KeyKind kind) {
  return {kind, 0, {0, 0, 0, 0}};
}

/// One kept character of the final line input, with the characters of no
/// columns that joined it, and where its echo went, as erasing it and showing
/// it again need.
struct TypedCharacter {
  /// Room for one character and those of no columns that joined it.
  static constexpr int kClusterCapacity = 16;

  bool wide;             ///< typed as a character of two columns
  std::uint8_t columns;  ///< the columns its echo takes
  bool movedOn;          ///< it did not fit in its row, and the echo began the next one first
  bool filledRow;        ///< it took the last column, and the cursor went on to the next row
  bool followsJoiner;    ///< it follows a zero-width joiner: a part of a sequence
  /// Bytes of `bytes` in use; 0 once more joined it than there is room for: it takes no more.
  std::uint8_t length;
  unsigned char bytes[kClusterCapacity];  ///< the character and those that joined it
};

/// The line of the final wait: the characters kept, up to `kLongestLine`,
/// a character of no columns joined to the one kept before it, and Backspace
/// taking the last one with all that joined it. The consoles show it.
/// Zero-filled (a static, or `{}`) it is empty: as part of the program's
/// zero-filled state it needs no constructor at start-up.
class LineInput {
 public:
  /// The most characters that the line keeps and echoes.
  static constexpr int kLongestLine = 126;

  /// Takes a typed character: gives whether it was kept or joined the one
  /// before, and so is to be echoed.
  bool type(const Key& key) {
    std::size_t bytes = key.length <= sizeof key.bytes ? key.length : sizeof key.bytes;
    if (key.columns == 0) {
      // A combining mark is part of the character before it: shown and
      // erased with it, and no character of its own.
      return lastKept_ && join(key, bytes);
    }
    if (count_ >= kLongestLine) {
      lastKept_ = false;
      return false;
    }
    TypedCharacter& typed = characters_[count_++];
    typed.wide = key.columns == 2;
    typed.columns = 1;
    typed.movedOn = false;
    typed.filledRow = false;
    typed.followsJoiner = joinerLast_;
    typed.length = static_cast<std::uint8_t>(bytes);
    // The whole key, in one move; what lies past `length` is never read.
    std::copy_n(key.bytes, sizeof key.bytes, typed.bytes);
    joinerLast_ = false;
    lastKept_ = true;
    return true;
  }

  /// Takes Backspace: the last character goes, with all that joined it.
  void erase() {
    if (count_ > 0) {
      --count_;
    }
    joinerLast_ = false;
    lastKept_ = count_ > 0;
  }

  /// Empties the line, as Enter ends it.
  void clear() {
    count_ = 0;
    joinerLast_ = false;
    lastKept_ = false;
  }

  /// The characters kept.
  int count() const { return count_; }

  /// The kept character at `position`, from 1.
  TypedCharacter& at(int position) { return characters_[position - 1]; }

  /// The length of the last kept character's bytes before the last join.
  std::uint8_t lengthBeforeJoin() const { return lengthBeforeJoin_; }

 private:
  /// Adds a character of no columns, `bytes` long, to the last kept one.
  bool join(const Key& key, std::size_t bytes) {
    // U+200D ZERO WIDTH JOINER, E2 80 8D in UTF-8: it joins the characters
    // on both sides into one, such as the parts of an emoji sequence. Only the
    // terminal's erase asks for it, and of a terminal's sets only UTF-8 has it.
    joinerLast_ =
        bytes == 3 && key.bytes[0] == 0xE2 && key.bytes[1] == 0x80 && key.bytes[2] == 0x8D;
    TypedCharacter& last = characters_[count_ - 1];
    lengthBeforeJoin_ = last.length;
    // More marks on one character than any script uses are shown, but not kept.
    if (last.length != 0 && last.length + bytes <= TypedCharacter::kClusterCapacity) {
      std::copy_n(key.bytes, bytes, last.bytes + last.length);
      last.length = static_cast<std::uint8_t>(last.length + bytes);
    } else {
      last.length = 0;
    }
    return true;
  }

  TypedCharacter characters_[kLongestLine];  ///< the kept characters, in typed order
  std::int16_t count_;                       ///< entries of `characters_` in use
  bool lastKept_;    ///< the last character typed was kept: one of no columns may join it
  bool joinerLast_;  ///< a zero-width joiner joined the character kept last
  std::uint8_t lengthBeforeJoin_;  ///< the last kept character's length before the last join
};
