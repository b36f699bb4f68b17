/*
 * Turns code page 852 bytes and typed UTF-16 units into a small number of console calls.
 * Characters gather in a run that lies within one row; whatever moves the cursor in another way
 * writes the run out first. Two positions are tracked: where the program's cursor belongs, and
 * where the console's was last left, with a flag for whether that is certain. The cursor is moved
 * only when the two differ or the flag is off.
 */
#include "platform/windows/console_cursor.h"

#include "platform/pc_console/code_page_852.h"

namespace {

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kCarriageReturn = 0x0D;

}  // namespace

void ConsoleCursor::setUp(int width, int height, int column, int row) {
  width_ = width > 0 ? width : 80;
  height_ = height > 0 ? height : 25;
  column_ = column >= 0 && column < width_ ? column : 0;
  row_ = row >= 0 && row < height_ ? row : 0;
  // A start outside the buffer falls back to 0 and leaves the console's position unknown, so the
  // next output moves the cursor first: column 90 at width 80 becomes column 0.
  consoleKnown_ = column_ == column && row_ == row;
  consoleColumn_ = column_;
  consoleRow_ = row_;
  runLength_ = 0;
  runCells_ = 0;
}

void ConsoleCursor::show(const unsigned char* bytes, std::size_t count, ConsoleCells& cells) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char byte = bytes[i];
    switch (byte) {
      case kBell:
        settle(cells);
        cells.beep();
        break;
      case kBackspace:
        // A run is one stretch of adjoining cells, so it is written out before the column jumps.
        flush(cells);
        if (column_ > 0) {
          --column_;
        }
        break;
      case kLineFeed:
        flush(cells);
        down(cells);
        break;
      case kCarriageReturn:
        flush(cells);
        column_ = 0;
        break;
      default: {
        // The table's characters are all single UTF-16 units.
        auto character = static_cast<wchar_t>(codePage852Character(byte));
        put(&character, 1, cells);
      }
    }
  }
  settle(cells);
}

void ConsoleCursor::echo(const wchar_t* units, std::size_t count, ConsoleCells& cells) {
  put(units, count, cells);
  settle(cells);
}

void ConsoleCursor::newLine(ConsoleCells& cells) {
  flush(cells);
  column_ = 0;
  down(cells);
  settle(cells);
}

void ConsoleCursor::erase(ConsoleCells& cells) {
  flush(cells);
  if (column_ > 0) {
    --column_;
  } else if (row_ > 0) {
    // The character moved the cursor on: it stands in the rightmost column of the row above.
    --row_;
    // With 80 columns, erasing at column 0 of row 5 blanks column 79 of row 4.
    column_ = width_ - 1;
  } else {
    return;
  }
  place(cells);
  static constexpr wchar_t kBlank = L' ';
  cells.write(&kBlank, 1);
  consoleKnown_ = column_ + 1 < width_;
  consoleColumn_ = column_ + 1;
  place(cells);
}

void ConsoleCursor::put(const wchar_t* units, std::size_t count, ConsoleCells& cells) {
  if (runLength_ + count > kRunCapacity) {
    flush(cells);
  }
  if (runLength_ == 0) {
    runColumn_ = column_;
  }
  for (std::size_t i = 0; i < count; ++i) {
    run_[runLength_++] = units[i];
  }
  // Each call fills one cell, even with the two units of a surrogate pair, so cells are counted
  // apart from units.
  ++runCells_;
  if (++column_ == width_) {
    // The PC's display moves on at once, so a line exactly as wide as the
    // screen is followed by an empty row.
    flush(cells);
    column_ = 0;
    down(cells);
  }
}

void ConsoleCursor::flush(ConsoleCells& cells) {
  if (runLength_ == 0) {
    return;
  }
  if (!consoleKnown_ || consoleColumn_ != runColumn_ || consoleRow_ != row_) {
    cells.moveCursor(runColumn_, row_);
  }
  cells.write(run_, runLength_);
  consoleColumn_ = runColumn_ + runCells_;
  consoleRow_ = row_;
  // Two cells written from column 78 of 80 end at 80, which is no column: the position counts as
  // unknown, and the next write moves the cursor first.
  consoleKnown_ = consoleColumn_ < width_;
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
  if (consoleKnown_ && consoleColumn_ == column_ && consoleRow_ == row_) {
    return;
  }
  cells.moveCursor(column_, row_);
  consoleKnown_ = true;
  consoleColumn_ = column_;
  consoleRow_ = row_;
}
