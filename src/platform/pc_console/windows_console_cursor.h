#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/line_input.h"
#include "platform/pc_console/display_cursor.h"

/// The requests that a console screen buffer takes, in its own terms:
/// characters written at its cursor, the cursor put on a cell, the whole
/// buffer scrolled. Tests put a recording grid in its place.
class ConsoleCells {
 public:
  virtual ~ConsoleCells() = default;

  /// Shows UTF-16 characters from the cursor on, all within the cursor's row.
  /// Where the cursor stands after a character in the rightmost column, and
  /// after a wide character, differs between consoles; `WindowsConsoleCursor` never
  /// relies on it.
  virtual void write(const char16_t* characters, std::size_t count) = 0;

  /// Puts the cursor on the cell of `column` and `row`, both from 0.
  virtual void moveCursor(int column, int row) = 0;

  /// Moves every row up by one; the bottom row becomes blank in the text colours.
  virtual void scrollUp() = 0;

  /// Sounds the console's bell; the cursor stays.
  virtual void beep() = 0;
};

/// Shows the screen's code page 852 bytes on a console's cells as the PC's
/// display shows them: by its rules within a row (`DisplayCursor`), every
/// character by the code page 852 table, and a move down from the bottom row
/// scrolling the buffer up. The console's own handling of control
/// characters, line ends and the edge is not used: it follows the cursor
/// itself and puts the console's cursor where it belongs. Characters between
/// two moves go to the console in one request.
class WindowsConsoleCursor {
 public:
  constexpr WindowsConsoleCursor() = default;

  /// A console buffer of `width` columns and `height` rows whose cursor is
  /// on the cell of `column` and `row`.
  void setUp(int width, int height, int column, int row);

  /// Shows `count` code page 852 bytes at the cursor.
  void show(const unsigned char* bytes, std::size_t count, ConsoleCells& cells);

  /// Shows the kept character `typed`, one or two UTF-16 units, at the cursor
  /// in its cells (2 for a wide one, 1 for any other), and notes them in
  /// `typed`. A wide character that does not fit in the row begins the next
  /// one, whole.
  void echo(const char16_t* units, std::size_t count, TypedCharacter& typed, ConsoleCells& cells);

  /// Shows a character of no columns that joined `typed`, the character
  /// echoed last, in a cell of its own after it, which the console's cells
  /// cannot join; it becomes one of `typed`'s cells. Where `typed` took its
  /// row to the end, it is not shown.
  void join(const char16_t* units, std::size_t count, TypedCharacter& typed, ConsoleCells& cells);

  /// Moves to the start of the next row, as the echo of Enter's CR LF.
  void newLine(ConsoleCells& cells);

  /// Blanks `typed`, the character echoed last, whole, and puts the cursor
  /// where it stood before that character was echoed, also when the
  /// character had moved the cursor on to the next row, or began that row itself.
  void erase(const TypedCharacter& typed, ConsoleCells& cells);

  /// The cursor's cell, from 0.
  int column() const { return display_.column; }
  int row() const { return row_; }

 private:
  /// Characters that go to the console in one request at most.
  static constexpr std::size_t kRunCapacity = 128;

  /// Adds a character of `columns` cells to the run; on past the rightmost column.
  void put(const char16_t* units, std::size_t count, int columns, ConsoleCells& cells);
  /// Writes the run of characters waiting, if any.
  void flush(ConsoleCells& cells);
  /// One row down, scrolling on the bottom row.
  void down(ConsoleCells& cells);
  /// Writes what waits and puts the console's cursor on the cursor's cell.
  void settle(ConsoleCells& cells);
  /// Puts the console's cursor on the cursor's cell unless it stands there.
  void place(ConsoleCells& cells);

  DisplayCursor display_;            ///< the cursor's column, as the PC's display has it
  int height_ = 25;                  ///< the buffer's rows
  int row_ = 0;                      ///< the cursor's row
  bool consoleKnown_ = false;        ///< whether the console's cursor is known to be...
  int consoleColumn_ = 0;            ///< ... on this column
  int consoleRow_ = 0;               ///< ... and this row
  char16_t run_[kRunCapacity] = {};  ///< characters not yet written, all on `row_`
  std::size_t runLength_ = 0;        ///< units of `run_` in use
  int runColumn_ = 0;                ///< the column of the run's first character
  int runCells_ = 0;                 ///< the cells that the run fills
};
