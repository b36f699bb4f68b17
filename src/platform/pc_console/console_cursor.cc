/*
 * Draws the program's output on a console's cells by the PC's cursor rules. It tracks two
 * positions, where the display's cursor belongs and where the console's cursor was left, and moves
 * the latter only when they differ. Characters of one row gather in a run that goes out in a
 * single write; `flush` writes it and `settle` then puts the cursor in its place. `setUp` must
 * come first.
 */
#include "platform/pc_console/console_cursor.h"

#include "platform/pc_console/code_page_852.h"

void ConsoleCursor::setUp(int width, int height, int column, int row) {
  display_.setUp(width, column);
  height_ = height > 0 ? height : 25;
  row_ = row >= 0 && row < height_ ? row : 0;
  // A corrected column or row means that the console's cursor is elsewhere, so the next output
  // moves it first.
  consoleKnown_ = display_.column == column && row_ == row;
  consoleColumn_ = display_.column;
  consoleRow_ = row_;
  runLength_ = 0;
  runCells_ = 0;
}

void ConsoleCursor::show(const unsigned char* bytes, std::size_t count, ConsoleCells& cells) {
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
        // The run belongs to the row it began in, and `flush` writes to `row_`, so it must go out
        // before that changes.
        flush(cells);
        down(cells);
        break;
      case DisplayMove::character: {
        // The table's characters are all single UTF-16 units.
        auto character = static_cast<char16_t>(codePage852Character(byte));
        put(&character, 1, cells);
      }
    }
  }
  settle(cells);
}

void ConsoleCursor::echo(const char16_t* units, std::size_t count, ConsoleCells& cells) {
  put(units, count, cells);
  settle(cells);
}

void ConsoleCursor::newLine(ConsoleCells& cells) {
  flush(cells);
  display_.column = 0;
  down(cells);
  settle(cells);
}

void ConsoleCursor::erase(ConsoleCells& cells) {
  flush(cells);
  if (display_.column > 0) {
    --display_.column;
  } else if (row_ > 0) {
    // The character moved the cursor on: it stands in the rightmost column of the row above.
    --row_;
    display_.column = display_.width - 1;
  } else {
    return;
  }
  place(cells);
  static constexpr char16_t kBlank = u' ';
  cells.write(&kBlank, 1);
  // After a write in the rightmost column the console's position is not relied on: with 80
  // columns, a blank in column 79 gives 80 < 80, false, and `place` moves the cursor.
  consoleKnown_ = display_.column + 1 < display_.width;
  consoleColumn_ = display_.column + 1;
  place(cells);
}

void ConsoleCursor::put(const char16_t* units, std::size_t count, ConsoleCells& cells) {
  if (runLength_ + count > kRunCapacity) {
    flush(cells);
  }
  if (runLength_ == 0) {
    runColumn_ = display_.column;
  }
  for (std::size_t i = 0; i < count; ++i) {
    run_[runLength_++] = units[i];
  }
  // One call is one cell, however many units it has, so a surrogate pair still advances one
  // column.
  ++runCells_;
  if (display_.advance()) {
    // The row is full: its characters go out before the cursor moves down.
    flush(cells);
    down(cells);
  }
}

void ConsoleCursor::flush(ConsoleCells& cells) {
  if (runLength_ == 0) {
    return;
  }
  // Uses `runColumn_`, since a BS or CR has already changed the display's column by now.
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

void ConsoleCursor::down(ConsoleCells& cells) {
  if (row_ + 1 < height_) {
    ++row_;
    return;
  }
  // The console's cursor stays on its cell while the rows move up under it.
  cells.scrollUp();
}

void ConsoleCursor::settle(ConsoleCells& cells) {
  flush(cells);
  place(cells);
}

void ConsoleCursor::place(ConsoleCells& cells) {
  if (consoleKnown_ && consoleColumn_ == display_.column && consoleRow_ == row_) {
    return;
  }
  cells.moveCursor(display_.column, row_);
  consoleKnown_ = true;
  consoleColumn_ = display_.column;
  consoleRow_ = row_;
}
