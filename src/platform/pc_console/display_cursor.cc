#include "platform/pc_console/display_cursor.h"

#include "platform/control_bytes.h"

void DisplayCursor::setUp(int displayWidth, int cursorColumn) {
  width = displayWidth > 0 ? displayWidth : 80;
  column = cursorColumn >= 0 && cursorColumn < width ? cursorColumn : 0;
}

DisplayMove DisplayCursor::move(unsigned char byte) {
  switch (byte) {
    case kBell:
      return DisplayMove::beep;
    case kBackspace:
      if (column == 0) {
        return DisplayMove::none;
      }
      --column;
      return DisplayMove::left;
    case kLineFeed:
      return DisplayMove::down;
    case kCarriageReturn:
      column = 0;
      return DisplayMove::rowStart;
    default:
      return DisplayMove::character;
  }
}

bool DisplayCursor::advance(int columns) {
  column += columns;
  if (column < width) {
    return false;
  }
  // A terminal or a console would hold the cursor in the last column until
  // the next character; the PC's display moves on at once, so a line exactly
  // as wide as the screen is followed by an empty row.
  column = 0;
  return true;
}
