/*
 * Sorts incoming bytes into characters and control sequences and applies them to a grid of cells
 * with a cursor. feed is a state machine that keeps an unfinished sequence in sequence_ across
 * calls and hands complete ones to print, escape or controlSequence. Besides the grid these share
 * pendingWrap_, set when a character fills the last column and acted on by the next one. wrapped_
 * holds one mark per row and has to scroll along with the rows, since resize uses the marks to
 * join rows into lines before laying them out anew.
 */
#include "support/terminal_emulator.h"

#include <algorithm>
#include <cstdlib>

#include "platform/pc_console/character_width.h"
#include "support/utf8.h"

namespace {

/// The numbers of a control sequence's parameters, "" giving `fallback`.
std::vector<int> numbersOf(std::string_view parameters, int fallback) {
  // "5;;2" with fallback 0 gives 5, 0, 2. Empty parameters still give one number, so a caller may
  // read numbers[0] unchecked.
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = parameters.find(';', start);
    // At the last part end is npos, and substr cuts the huge count down to what is left.
    std::string_view part = parameters.substr(start, end - start);
    numbers.push_back(part.empty() ? fallback : std::atoi(std::string(part).c_str()));
    if (end == std::string_view::npos) {
      return numbers;
    }
    start = end + 1;
  }
}

}  // namespace

TerminalEmulator::TerminalEmulator(int columns, int rows, bool lineFeedReturns)
    : grid_(columns, rows), lineFeedReturns_(lineFeedReturns) {
  wrapped_.assign(static_cast<std::size_t>(rows), false);
}

void TerminalEmulator::down() {
  // Checked before the grid moves, while row still tells whether this step scrolls: the top row's
  // mark then leaves with its row, and the new bottom row starts unmarked.
  if (grid_.row + 1 >= grid_.height) {
    wrapped_.erase(wrapped_.begin());
    wrapped_.push_back(false);
  }
  grid_.down();
}

void TerminalEmulator::resize(int columns, int rows, bool rewrap) {
  struct Cell {
    char32_t character;
    int columns;
  };
  // The lines, each as its characters; the cursor as its line and its place there.
  std::vector<std::vector<Cell>> lines;
  std::size_t cursorLine = 0;
  std::size_t cursorPlace = 0;
  const auto oldWidth = static_cast<std::size_t>(grid_.width);
  for (int r = 0; r < grid_.height; ++r) {
    // The mark of the row above decides whether this row carries on its line. Without rewrap each
    // row is a line of its own.
    const bool continues = rewrap && r > 0 && wrapped_[static_cast<std::size_t>(r - 1)];
    if (!continues) {
      lines.emplace_back();
    }
    std::vector<Cell>& line = lines.back();
    const std::u32string& cells = grid_.rows[static_cast<std::size_t>(r)];
    const std::size_t start = line.size();
    for (std::size_t i = 0; i < oldWidth; ++i) {
      int width = columnsOf(cells[i]);
      // print stores a wide character in two neighbouring cells. Splitting the pair into entries
      // of 2 and 0 columns keeps one entry per cell, so a grid column still serves as an index
      // into the line.
      if (width == 2 && i + 1 < oldWidth && cells[i + 1] == cells[i]) {
        line.push_back({cells[i], 2});
        line.push_back({cells[i], 0});  // its second column
        ++i;
      } else {
        line.push_back({cells[i], 1});
      }
    }
    if (r == grid_.row) {
      cursorLine = lines.size() - 1;
      cursorPlace = start + static_cast<std::size_t>(grid_.column);
    }
  }
  // The blank rows below the cursor's line are no lines: the new rows are added below.
  auto blank = [](const std::vector<Cell>& line) {
    return std::all_of(line.begin(), line.end(),
                       [](const Cell& cell) { return cell.character == U' '; });
  };
  while (lines.size() > cursorLine + 1 && blank(lines.back())) {
    lines.pop_back();
  }
  std::vector<std::u32string> newRows;
  std::vector<bool> newWrapped;
  int newRow = 0;
  int newColumn = 0;
  const auto newWidth = static_cast<std::size_t>(columns);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::vector<Cell>& line = lines[l];
    if (rewrap) {
      // Its blanks at the end are no part of it, unless the cursor stands past them.
      std::size_t end = line.size();
      // The cursor's line keeps its blanks up to the cursor, so that cursorPlace never lies past
      // the line's end and the loop below meets it.
      const std::size_t kept = l == cursorLine ? cursorPlace : 0;
      while (end > kept && line[end - 1].character == U' ') {
        --end;
      }
      line.resize(end);
    }
    newRows.emplace_back(newWidth, U' ');
    newWrapped.push_back(false);
    std::size_t column = 0;
    // The extra pass at i == line.size() draws nothing; it places a cursor that stands just after
    // the last character.
    for (std::size_t i = 0; i <= line.size(); ++i) {
      const bool cursorHere = l == cursorLine && i == cursorPlace;
      if (i < line.size() && line[i].columns == 0) {
        if (cursorHere) {
          // On a wide character's second column: after the character.
          newRow = static_cast<int>(newRows.size()) - 1;
          newColumn = static_cast<int>(std::min(column, newWidth - 1));
        }
        continue;
      }
      const int width = i < line.size() ? line[i].columns : 0;
      // Wrapping comes before the cursor is placed, so a cursor on the character that moves to the
      // next row goes with it. A wide character at column 5 of 6 needs 7 columns and wraps whole.
      if (rewrap && i < line.size() && column + static_cast<std::size_t>(width) > newWidth) {
        newWrapped.back() = true;
        newRows.emplace_back(newWidth, U' ');
        newWrapped.push_back(false);
        column = 0;
      }
      if (cursorHere) {
        newRow = static_cast<int>(newRows.size()) - 1;
        newColumn = static_cast<int>(std::min(column, newWidth - 1));
      }
      if (i == line.size() || column >= newWidth) {
        continue;  // cut off, without rewrapping
      }
      for (int k = 0; k < width && column < newWidth; ++k) {
        newRows.back()[column++] = line[i].character;
      }
    }
  }
  // Rows past the bottom leave at the top, rows short of it are blank ones added below.
  const auto height = static_cast<std::size_t>(rows);
  // Six rows in a height of 4 with the cursor in row 5 lose their top two, and the cursor ends in
  // row 3. The loop stops once the cursor's row is the top one; the resize below then cuts what is
  // still too much from the bottom.
  while (newRows.size() > height && newRow > 0) {
    newRows.erase(newRows.begin());
    newWrapped.erase(newWrapped.begin());
    --newRow;
  }
  newRows.resize(height, std::u32string(newWidth, U' '));
  newWrapped.resize(height, false);
  grid_.width = columns;
  grid_.height = rows;
  grid_.rows = newRows;
  grid_.row = std::min(newRow, rows - 1);
  grid_.column = newColumn;
  wrapped_ = newWrapped;
  pendingWrap_ = false;
}

void TerminalEmulator::noteIfWaitingToWrap(const char* move) {
  // Has to be called before the move clears pendingWrap_, or the move goes unrecorded.
  if (pendingWrap_) {
    ambiguous_ += std::string(move) + " while waiting to wrap;";
  }
}

void TerminalEmulator::feed(std::string_view bytes) {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // A byte is inside a sequence as long as sequence_ is not empty; its first byte tells an
    // escape sequence from a UTF-8 character.
    if (!sequence_.empty()) {
      sequence_ += c;
      if (sequence_[0] == '\x1b') {
        if (sequence_.size() == 2 && byte != '[' && byte != ']') {
          escape(c);
          sequence_.clear();
        } else if (sequence_[1] == '[' && sequence_.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
          // The size check above keeps the opening '[' from counting as a final byte, since it
          // lies in the same range. For ESC [ 2 X the parameters are "2" and the final byte is X.
          // The view points into sequence_, so clearing has to wait until the call returns.
          controlSequence(std::string_view(sequence_).substr(2, sequence_.size() - 3), c);
          sequence_.clear();
        } else if (sequence_[1] == ']' &&
                   (byte == 0x07 || (byte == '\\' && sequence_.size() > 3 &&
                                     sequence_[sequence_.size() - 2] == '\x1b'))) {
          sequence_.clear();  // an operating system command: the window's title
        }
        continue;
      }
      // A UTF-8 character: complete once its lead byte's count of bytes is there.
      auto lead = static_cast<unsigned char>(sequence_[0]);
      std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (sequence_.size() == length) {
        // The mask leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9
        // gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t point = lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
          point = (point << 6) | (static_cast<unsigned char>(sequence_[i]) & 0x3F);
        }
        sequence_.clear();
        print(point);
      }
      continue;
    }
    // Continuation bytes, 0x80 to 0xBF, cannot begin a character and end up in unknown_ below.
    if (byte == 0x1b || byte >= 0xC0) {
      sequence_ = c;
    } else if (byte == '\r') {
      grid_.column = 0;
      pendingWrap_ = false;
    } else if (byte == '\n') {
      noteIfWaitingToWrap("LF");
      if (lineFeedReturns_) {
        grid_.column = 0;
      }
      down();
      pendingWrap_ = false;
    } else if (byte == '\b') {
      noteIfWaitingToWrap("BS");
      grid_.column = std::max(grid_.column - 1, 0);
      pendingWrap_ = false;
    } else if (byte == 0x07) {
      // The bell shows nothing, and leaves a wrap waiting.
    } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80) {
      unknown_ += "byte " + std::to_string(byte) + ";";
    } else {
      print(byte);
    }
  }
}

void TerminalEmulator::print(char32_t character) {
  // Returns before the wrap is looked at, so a combining mark after the last column's character
  // leaves the wait as it was.
  if (isZeroWidth(character)) {
    return;  // joined to the character before it, in its cell
  }
  int columns = columnsOf(character);
  if (pendingWrap_ || (columns == 2 && grid_.column + 1 == grid_.width)) {
    // The mark is set before down, which may scroll: on the bottom row it then moves up together
    // with the row it belongs to.
    wrapped_[static_cast<std::size_t>(grid_.row)] = true;
    grid_.column = 0;
    down();
    pendingWrap_ = false;
  }
  // Both cells of a wide character get the same value; resize and row recognise the pair by that.
  for (int k = 0; k < columns && grid_.column + k < grid_.width; ++k) {
    grid_.rows[grid_.row][grid_.column + k] = character;
  }
  // In a row of 3, a character written at column 2 leaves the cursor at 2 and starts the wait,
  // instead of moving it to a column 3 that does not exist.
  if (grid_.column + columns >= grid_.width) {
    grid_.column = grid_.width - 1;
    pendingWrap_ = true;
  } else {
    grid_.column += columns;
  }
}

void TerminalEmulator::escape(char final) {
  // ESC and one byte: moves and modes of their own; of the modes, none changes what is shown.
  if (final == 'D') {
    // Unlike LF, index keeps the column even when lineFeedReturns_ is set.
    noteIfWaitingToWrap("index");
    down();
  } else if (final == 'M') {
    grid_.row = std::max(grid_.row - 1, 0);
  } else if (final != '7' && final != '8' && final != '=' && final != '>') {
    unknown_ += "ESC " + std::string(1, final) + ";";
  }
  pendingWrap_ = false;
}

void TerminalEmulator::eraseInRow(int from, int to) {
  // The range excludes to and is clipped to the row, so callers may pass a count that runs past
  // its end.
  for (int i = std::max(from, 0); i < std::min(to, grid_.width); ++i) {
    grid_.rows[grid_.row][i] = U' ';
  }
}

void TerminalEmulator::controlSequence(std::string_view parameters, char final) {
  bool isPrivate = !parameters.empty() && parameters[0] == '?';
  if (isPrivate) {
    // Modes such as the cursor's visibility: nothing that is shown.
    if (final != 'h' && final != 'l') {
      unknown_ += "CSI ? " + std::string(parameters) + final + ";";
    }
    // Leaves before pendingWrap_ is cleared, so switching such a mode does not end a wait.
    return;
  }
  // A missing number becomes 0, which K and J need in order to tell it from 1. The moves use count
  // instead, where 0 and missing both mean 1.
  std::vector<int> numbers = numbersOf(parameters, 0);
  int first = numbers[0];
  int count = std::max(first, 1);
  const int lastRow = grid_.height - 1;
  const int lastColumn = grid_.width - 1;
  if (final == 'A') {
    noteIfWaitingToWrap("cursor up");
  }
  pendingWrap_ = false;
  switch (final) {
    case 'H':
    case 'f':
      // Positions are sent counting from 1: "3;5" goes to row 2, column 4, and no parameters go to
      // the top left.
      grid_.row = std::clamp(count - 1, 0, lastRow);
      grid_.column =
          std::clamp((numbers.size() > 1 ? std::max(numbers[1], 1) : 1) - 1, 0, lastColumn);
      break;
    case 'A':
      grid_.row = std::max(grid_.row - count, 0);
      break;
    case 'B':
      grid_.row = std::min(grid_.row + count, lastRow);
      break;
    case 'C':
      grid_.column = std::min(grid_.column + count, lastColumn);
      break;
    case 'D':
      grid_.column = std::max(grid_.column - count, 0);
      break;
    case 'G':
      grid_.column = std::clamp(count - 1, 0, lastColumn);
      break;
    case 'd':
      grid_.row = std::clamp(count - 1, 0, lastRow);
      break;
    case 'K':
      if (first == 0) {
        eraseInRow(grid_.column, grid_.width);
      } else if (first == 1) {
        // The cell under the cursor is erased as well, hence the + 1.
        eraseInRow(0, grid_.column + 1);
      } else {
        eraseInRow(0, grid_.width);
      }
      break;
    case 'X':
      eraseInRow(grid_.column, grid_.column + count);
      break;
    case 'J':
      if (first == 2 || first == 3) {
        grid_.rows.assign(grid_.height, std::u32string(grid_.width, U' '));
        // The marks go with the text, or a later resize would join blank rows into one line. The
        // cursor stays where it is.
        wrapped_.assign(static_cast<std::size_t>(grid_.height), false);
      } else if (first == 0) {
        eraseInRow(grid_.column, grid_.width);
        for (int i = grid_.row + 1; i < grid_.height; ++i) {
          grid_.rows[i].assign(grid_.width, U' ');
        }
      } else {
        unknown_ += "CSI " + std::string(parameters) + "J;";
      }
      break;
    case 'm':
      break;  // colours
    default:
      unknown_ += "CSI " + std::string(parameters) + final + ";";
  }
}

std::string TerminalEmulator::row(int index) const {
  const std::u32string& cells = grid_.rows[index];
  std::string out;
  // A blank row gives npos, and npos + 1 wraps round to 0, so the result is empty.
  std::size_t end = cells.find_last_not_of(U' ') + 1;
  for (std::size_t i = 0; i < end; ++i) {
    out += utf8(cells[i]);
    if (columnsOf(cells[i]) == 2 && i + 1 < end && cells[i + 1] == cells[i]) {
      ++i;  // the second column of a wide character
    }
  }
  return out;
}

std::vector<std::string> TerminalEmulator::rows() const {
  std::vector<std::string> all;
  all.reserve(static_cast<std::size_t>(grid_.height));
  for (int i = 0; i < grid_.height; ++i) {
    all.push_back(row(i));
  }
  return all;
}

std::string TerminalEmulator::text() const {
  std::vector<std::string> all = rows();
  // Only blank rows at the bottom are dropped; those between lines of text stay as empty lines.
  while (!all.empty() && all.back().empty()) {
    all.pop_back();
  }
  std::string out;
  for (const std::string& line : all) {
    out += line + "\n";
  }
  return out;
}
