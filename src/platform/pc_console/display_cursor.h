#pragma once

#include <cstdint>

/// What a byte shown on the PC's display does, besides where it leaves the cursor's column.
enum class DisplayMove : std::uint8_t {
  character,  ///< its character goes into the cursor's cell; `advance` then moves the cursor on
  beep,       ///< BEL: the bell sounds, the cursor stays
  none,       ///< BS in the leftmost column: nothing at all
  left,       ///< BS: the cursor one column left
  down,       ///< LF: the cursor one row down, in the same column
  rowStart,   ///< CR: the cursor to the leftmost column of its row
};

/// The cursor of the PC's display within its row, and the rules by which the
/// bytes shown move it, which the screen follows on every platform: BEL
/// beeps, BS moves one column left but not past the left edge, LF moves one
/// row down keeping the column, CR goes to the leftmost column, every other
/// byte is a character, and a character in the rightmost column moves the
/// cursor at once to the start of the next row. The rows, and scrolling at
/// the bottom, are the caller's.
struct DisplayCursor {
  int width = 80;  ///< the display's columns
  int column = 0;  ///< the cursor's column, 0 being the leftmost

  /// A display `width` columns wide (80 for none) with the cursor in
  /// `column` (the leftmost for one off the row).
  void setUp(int displayWidth, int cursorColumn = 0);

  /// What `byte` does when shown; the column of BS and CR is moved here.
  DisplayMove move(unsigned char byte);

  /// Moves the cursor past a character `columns` cells wide that was just
  /// shown in its cell. True when that filled the row and the cursor went on
  /// to the start of the next one, which the caller then moves down to.
  bool advance(int columns = 1);
};
