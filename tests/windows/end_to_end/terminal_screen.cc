/*
 * Turns a terminal's byte stream into a grid of characters and a cursor. Bytes go through `feed`,
 * which collects escape sequences and UTF-8 characters in `sequence_` until they are complete, so
 * input may be cut anywhere between calls. Complete characters go to `print` and control sequences
 * to `controlSequence`, which change the grid, the cursor and the pending wrap they share. What is
 * not recognised is added to `unknown_` and leaves the grid alone.
 */
#include "terminal_screen.h"

#include <algorithm>
#include <cstdlib>

#include "support/utf8.h"

namespace {

/// The numbers of a control sequence's parameters, "" giving `fallback`.
std::vector<int> numbersOf(std::string_view parameters, int fallback) {
  // The result has at least one element, so callers may read the first unchecked: "" gives
  // {fallback}, and "5;;7" with fallback 0 gives {5, 0, 7}.
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = parameters.find(';', start);
    std::string_view part = parameters.substr(start, end - start);
    numbers.push_back(part.empty() ? fallback : std::atoi(std::string(part).c_str()));
    if (end == std::string_view::npos) {
      return numbers;
    }
    start = end + 1;
  }
}

}  // namespace

// Each row holds exactly `columns_` cells and there are `rows_` rows; the cursor is clamped to
// that grid, so cells are indexed without further checks.
TerminalScreen::TerminalScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(rows, std::u32string(columns, U' ')) {}

void TerminalScreen::feed(std::string_view bytes) {
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (!sequence_.empty()) {
      sequence_ += c;
      if (sequence_[0] == '\x1b') {
        if (sequence_.size() == 2 && byte != '[' && byte != ']') {
          // ESC and one byte: moves and modes of their own; wine's console sends none that
          // change what is shown.
          if (byte == 'D') {
            down();
          } else if (byte == 'M') {
            row_ = std::max(row_ - 1, 0);
          } else if (byte != '7' && byte != '8' && byte != '=' && byte != '>') {
            unknown_ += "ESC " + std::string(1, c) + ";";
          }
          pendingWrap_ = false;
          // The size check keeps the opening '[' from being taken as the final byte, since 0x5B
          // lies in the same range.
          sequence_.clear();
        } else if (sequence_[1] == '[' && sequence_.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
          // Cuts off ESC, '[' and the final byte: ESC [2;5H has 6 bytes, so the 3 from index 2 on,
          // "2;5", are passed.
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
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3
        // A9 that is 3, and (3 << 6) | 0x29 gives U+00E9.
        char32_t point = lead & (0x3F >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
          point = (point << 6) | (static_cast<unsigned char>(sequence_[i]) & 0x3F);
        }
        sequence_.clear();
        print(point);
      }
      continue;
    }
    if (byte == 0x1b || byte >= 0xC0) {
      sequence_ = c;
    } else if (byte == '\r') {
      column_ = 0;
      pendingWrap_ = false;
    } else if (byte == '\n') {
      // A line feed alone keeps the column; only a carriage return goes back to column 0.
      down();
      pendingWrap_ = false;
    } else if (byte == '\b') {
      column_ = std::max(column_ - 1, 0);
      pendingWrap_ = false;
    } else if (byte == 0x07) {
      // The bell shows nothing.
    } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xC0)) {
      unknown_ += "byte " + std::to_string(byte) + ";";
    } else {
      print(byte);
    }
  }
}

void TerminalScreen::print(char32_t character) {
  // The wrap is put off until another character comes. On 80 columns the 80th character leaves the
  // cursor at column 79, and the 81st moves to the next row first; a carriage return in between
  // cancels the wrap, so a full row is not followed by an empty one.
  if (pendingWrap_) {
    column_ = 0;
    down();
    pendingWrap_ = false;
  }
  cells_[row_][column_] = character;
  if (column_ + 1 == columns_) {
    pendingWrap_ = true;
  } else {
    ++column_;
  }
}

// On the last row the grid scrolls instead: the top row is lost, a blank one is added below and
// the cursor's row number stays the same.
void TerminalScreen::down() {
  if (row_ + 1 < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin());
  cells_.emplace_back(columns_, U' ');
}

// Blanks the cells from `from` up to but not including `to`; both are cut to the row, so callers
// may pass an end beyond its width.
void TerminalScreen::eraseInRow(int from, int to) {
  for (int i = std::max(from, 0); i < std::min(to, columns_); ++i) {
    cells_[row_][i] = U' ';
  }
}

void TerminalScreen::controlSequence(std::string_view parameters, char final) {
  bool isPrivate = !parameters.empty() && parameters[0] == '?';
  if (isPrivate) {
    // Modes such as the cursor's visibility: nothing that is shown.
    if (final != 'h' && final != 'l') {
      unknown_ += "CSI ? " + std::string(parameters) + final + ";";
    }
    return;
  }
  std::vector<int> numbers = numbersOf(parameters, 0);
  int first = numbers[0];
  // A missing or zero parameter counts as 1 for moves and positions, while K and J read `first`,
  // where 0 is a choice of its own. Positions count from 1, so ESC [H goes to row 0, column 0.
  int count = std::max(first, 1);
  pendingWrap_ = false;
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(count - 1, 0, rows_ - 1);
      column_ = std::clamp((numbers.size() > 1 ? std::max(numbers[1], 1) : 1) - 1, 0, columns_ - 1);
      break;
    case 'A':
      row_ = std::max(row_ - count, 0);
      break;
    case 'B':
      row_ = std::min(row_ + count, rows_ - 1);
      break;
    case 'C':
      column_ = std::min(column_ + count, columns_ - 1);
      break;
    case 'D':
      column_ = std::max(column_ - count, 0);
      break;
    case 'G':
      column_ = std::clamp(count - 1, 0, columns_ - 1);
      break;
    case 'd':
      row_ = std::clamp(count - 1, 0, rows_ - 1);
      break;
    case 'K':
      if (first == 0) {
        eraseInRow(column_, columns_);
      } else if (first == 1) {
        // The cursor's own cell is erased too, hence the + 1.
        eraseInRow(0, column_ + 1);
      } else {
        eraseInRow(0, columns_);
      }
      break;
    case 'X':
      eraseInRow(column_, column_ + count);
      break;
    case 'J':
      if (first == 2 || first == 3) {
        // Clearing the whole screen leaves the cursor where it is.
        cells_.assign(rows_, std::u32string(columns_, U' '));
      } else if (first == 0) {
        eraseInRow(column_, columns_);
        for (int i = row_ + 1; i < rows_; ++i) {
          cells_[i].assign(columns_, U' ');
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

std::string TerminalScreen::row(int index) const {
  std::u32string cells = cells_[index];
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased and
  // the result is empty.
  cells.erase(cells.find_last_not_of(U' ') + 1);
  std::string out;
  for (char32_t point : cells) {
    out += utf8(point);
  }
  return out;
}

std::vector<std::string> TerminalScreen::rows() const {
  std::vector<std::string> all;
  all.reserve(static_cast<std::size_t>(rows_));
  for (int i = 0; i < rows_; ++i) {
    all.push_back(row(i));
  }
  return all;
}

std::string TerminalScreen::text() const {
  std::vector<std::string> all = rows();
  while (!all.empty() && all.back().empty()) {
    all.pop_back();
  }
  std::string out;
  for (const std::string& line : all) {
    out += line + "\n";
  }
  return out;
}
