#include "platform/pc_console/windows_console_cursor.h"

#include "platform/pc_console/code_page_852.h"

void WindowsConsoleCursor::setUp(int width, int height, int column, int row) {
  display_.setUp(width, column);
  height_ = height > 0 ? height : 25;
  row_ = row >= 0 && row < height_ ? row : 0;
  consoleKnown_ = display_.column == column && row_ == row;
  consoleColumn_ = display_.column;
  consoleRow_ = row_;
  runLength_ = 0;
  runCells_ = 0;
}

void WindowsConsoleCursor::show(const unsigned char* bytes, std::size_t count,
                                ConsoleCells& cells) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char byte = bytes[i];
    switch (display_.move(byte)) {
      case DisplayMove::beep:
        settle(cells);
        cells.beep();
        break;
      case DisplayMove::none:
      case DisplayMove::left:
      case DisplayMove::rowStart:
        // Characters after a move begin a run of their own.
        flush(cells);
        break;
      case DisplayMove::down:
        flush(cells);
        down(cells);
        break;
      case DisplayMove::character: {
        // The table's characters are all single UTF-16 units.
        auto character = static_cast<char16_t>(codePage852Character(byte));
        put(&character, 1, 1, cells);
      }
    }
  }
  settle(cells);
}

void WindowsConsoleCursor::echo(const char16_t* units, std::size_t count, TypedCharacter& typed,
                                ConsoleCells& cells) {
  int taken = typed.wide && display_.width >= 2 ? 2 : 1;
  bool movedOn = false;
  if (taken == 2 && display_.column == display_.width - 1) {
    // Its second cell would be past the row's end: it begins the next row,
    // and the last cell of this one stays as it is.
    flush(cells);
    display_.column = 0;
    down(cells);
    movedOn = true;
  }
  int row = row_;
  put(units, count, taken, cells);
  if (taken == 2) {
    // Where a wide character leaves the console's cursor differs between
    // consoles: the cursor is put on its cell anew.
    flush(cells);
    consoleKnown_ = false;
  }
  settle(cells);
  typed.columns = static_cast<std::uint8_t>(taken);
  typed.movedOn = movedOn;
  typed.filledRow = row_ != row || display_.column == 0;
}

void WindowsConsoleCursor::join(const char16_t* units, std::size_t count, TypedCharacter& typed,
                                ConsoleCells& cells) {
  if (typed.filledRow || typed.columns >= display_.width || typed.columns == 0xFF) {
    return;
  }
  int row = row_;
  put(units, count, 1, cells);
  settle(cells);
  typed.columns = static_cast<std::uint8_t>(typed.columns + 1);
  typed.filledRow = row_ != row || display_.column == 0;
}

void WindowsConsoleCursor::newLine(ConsoleCells& cells) {
  flush(cells);
  display_.column = 0;
  down(cells);
  settle(cells);
}

void WindowsConsoleCursor::erase(const TypedCharacter& typed, ConsoleCells& cells) {
  flush(cells);
  int columns = typed.columns;
  if (display_.column >= columns) {
    display_.column -= columns;
  } else if (row_ > 0) {
    // The character filled the row above to its end and moved the cursor on.
    --row_;
    display_.column = display_.width - columns;
  } else {
    return;
  }
  place(cells);
  static constexpr char16_t kBlanks[] = {u' ', u' ', u' ', u' ', u' ', u' ', u' ', u' '};
  for (int left = columns; left > 0;) {
    int blanks = left < 8 ? left : 8;
    cells.write(kBlanks, static_cast<std::size_t>(blanks));
    left -= blanks;
  }
  consoleKnown_ = display_.column + columns < display_.width;
  consoleColumn_ = display_.column + columns;
  if (typed.movedOn && row_ > 0) {
    // Back to the end of the row above, where the cursor stood before the echo.
    --row_;
    display_.column = display_.width - 1;
  }
  place(cells);
}

void WindowsConsoleCursor::put(const char16_t* units, std::size_t count, int columns,
                               ConsoleCells& cells) {
  if (runLength_ + count > kRunCapacity) {
    flush(cells);
  }
  if (runLength_ == 0) {
    runColumn_ = display_.column;
  }
  for (std::size_t i = 0; i < count; ++i) {
    run_[runLength_++] = units[i];
  }
  runCells_ += columns;
  if (display_.advance(columns)) {
    // The row is full: its characters go out before the cursor moves down.
    flush(cells);
    down(cells);
  }
}

void WindowsConsoleCursor::flush(ConsoleCells& cells) {
  if (runLength_ == 0) {
    return;
  }
  if (!consoleKnown_ || consoleColumn_ != runColumn_ || consoleRow_ != row_) {
    cells.moveCursor(runColumn_, row_);
  }
  cells.write(run_, runLength_);
  consoleColumn_ = runColumn_ + runCells_;
  consoleRow_ = row_;
  consoleKnown_ = consoleColumn_ < display_.width;
  runLength_ = 0;
  runCells_ = 0;
}

void WindowsConsoleCursor::down(ConsoleCells& cells) {
  if (row_ + 1 < height_) {
    ++row_;
    return;
  }
  // The console's cursor stays on its cell while the rows move up under it.
  cells.scrollUp();
}

void WindowsConsoleCursor::settle(ConsoleCells& cells) {
  flush(cells);
  place(cells);
}

void WindowsConsoleCursor::place(ConsoleCells& cells) {
  if (consoleKnown_ && consoleColumn_ == display_.column && consoleRow_ == row_) {
    return;
  }
  cells.moveCursor(display_.column, row_);
  consoleKnown_ = true;
  consoleColumn_ = display_.column;
  consoleRow_ = row_;
}
