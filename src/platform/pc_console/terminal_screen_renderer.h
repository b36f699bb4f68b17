#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console.h"
#include "platform/pc_console/character_set.h"
#include "platform/pc_console/display_cursor.h"

/// Turns the screen's code page 852 bytes into the bytes that show them, in
/// the terminal's character set. On a terminal it follows the cursor's column
/// by the PC display's rules (`DisplayCursor`) and writes the moves that keep
/// the terminal to them: LF keeps the column, BS stops at the left edge, and
/// a character in the rightmost column moves the cursor to the start of the
/// next row. On standard output it only translates; there a code page 852
/// set, the PC's own, takes every byte as itself, control bytes included.
/// Pure: it writes only into the buffers it is handed.
class TerminalScreenRenderer {
 public:
  /// The most bytes that one byte of a pass becomes: a three-byte character
  /// in the rightmost column, then the CR LF that moves to the next row.
  static constexpr std::size_t kLongestByte = 5;
  /// The most bytes of `clear`, `echo` or `erase`: with the typed line shown
  /// afresh after a resize, every kept character and a row's end after each.
  static constexpr std::size_t kLongestControl =
      32 + LineInput::kLongestLine * (TypedCharacter::kClusterCapacity + 4);

  /// A renderer for standard output in UTF-8, until it is set up.
  constexpr TerminalScreenRenderer() = default;

  /// `table` is the terminal's character set; `terminal` says whether the
  /// screen is a terminal whose cursor is followed, `width` columns wide.
  void setUp(const DisplayTable& table, bool terminal, int width);

  /// The terminal is `width` columns wide from now on (its window was
  /// resized): everything rendered, echoed and erased after follows the new
  /// width. A cursor beyond the new edge stands in the last column, where a
  /// terminal that does not rewrap its rows puts it.
  ///
  /// Where the terminal now shows characters echoed before cannot be known:
  /// some terminals rewrap their rows to the new width, others cut them, and
  /// the window may have had other widths in between. So the next `echo` or
  /// `erase` first shows the typed line afresh, from the start of the next
  /// row, and erases from there on.
  void resize(int width);

  /// Renders the leading bytes of `bytes[0, count)` into `out`, as many as
  /// surely fit in `capacity` (at least `kLongestByte`): `capacity /
  /// kLongestByte` of them, or all. Gives the bytes
  /// written to `out` and sets `consumed` to the input bytes rendered.
  std::size_t render(const unsigned char* bytes, std::size_t count, unsigned char* out,
                     std::size_t capacity, std::size_t& consumed);

  /// Room for one pass of the program's 128-byte screen buffer, each byte at its longest.
  static constexpr std::size_t kPassCapacity = 128 * kLongestByte;

  /// Renders all of `bytes[0, count)`, a pass at a time into a buffer of its
  /// own, and hands each pass's bytes to `write(out, length)`, the console's
  /// way of showing them. A template inlined into its caller: the console's
  /// write is called directly, and the loop costs what one written out in the
  /// console does (called apart, it costs the run 0.5% more instructions).
  template <typename Write>
  [[gnu::always_inline]] void renderAll(const unsigned char* bytes, std::size_t count,
                                        Write write) {
    unsigned char out[kPassCapacity];
    std::size_t done = 0;
    do {
      std::size_t consumed = 0;
      std::size_t length = render(bytes + done, count - done, out, sizeof out, consumed);
      write(out, length);
      done += consumed;
    } while (done < count);
  }

  /// The bytes that blank the terminal and home its cursor; none on standard output.
  std::size_t clear(unsigned char* out);

  /// The bytes that show a typed key at the cursor, once `line` took it: the
  /// character `line` kept last, or one that joined it. A character as it came
  /// from the keyboard, taking its one or two columns (a wide one that does
  /// not fit in the row begins the next); Enter as CR LF; none on standard output.
  /// A character of no columns (a combining mark, a zero-width joiner) joins
  /// the character echoed last and is shown with it, also when that one
  /// filled its row. Notes in `line` where the character went.
  std::size_t echo(const Key& key, LineInput& line, unsigned char* out);

  /// The bytes that erase the character `line` kept last, before it lets it go, whole, with the
  /// characters of no columns that joined it, and put the cursor back where
  /// it stood before that character was echoed, also when the character had
  /// wrapped the cursor onto the next row; none on standard output.
  ///
  /// A character that follows a zero-width joiner (the parts of an emoji
  /// sequence) may be shown by the terminal as one with the characters before
  /// it, in fewer columns than its parts take, or as those parts: which one
  /// cannot be known. It is erased part by part at the columns where its
  /// parts would stand, by the column's number and not by moving back, so
  /// that erasing never reaches what was typed before the sequence.
  std::size_t erase(LineInput& line, unsigned char* out);

  /// The cursor's column, 0 being the leftmost.
  int column() const { return cursor_.column; }

 private:
  /// Renders one byte that is not printable ASCII, or that reaches the edge.
  std::size_t renderOne(unsigned char byte, unsigned char* out);

  /// Writes the bytes that show `byte` as a character in the terminal's set.
  std::size_t putCharacter(unsigned char byte, unsigned char* out) const;

  /// Moves the cursor `columns` columns on after a character; wraps past the edge.
  std::size_t advance(unsigned char* out, int columns = 1);

  /// Shows a character of no columns with the character `line` kept last.
  std::size_t join(const Key& key, const TypedCharacter& last, unsigned char* out) const;

  /// Shows `typed` at the cursor, taking its columns, and notes where it went.
  std::size_t place(TypedCharacter& typed, unsigned char* out);

  /// After a resize: the first `count` characters of `line`, shown afresh
  /// from the start of the next row. Rare, so kept out of line: the echo and
  /// the erase each carried a copy of it, 500 bytes of the page's program.
  [[gnu::cold]] std::size_t redraw(LineInput& line, int count, unsigned char* out);

  const DisplayTable* table_ = nullptr;  ///< null until set up: UTF-8
  bool terminal_ = false;                ///< whether the cursor is followed
  bool bytesThemselves_ = false;         ///< standard output in code page 852: no translation
  DisplayCursor cursor_;                 ///< the cursor's column, in a row of the terminal's width
  bool redrawDue_ = false;               ///< the width changed since characters were echoed
};
