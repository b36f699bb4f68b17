#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What a terminal shows for the bytes it receives: a grid of characters with a cursor, as an
/// xterm-like terminal keeps it. Wine's console draws the console's screen buffer on its
/// terminal with its own moves, so tests compare what the grid shows, not the bytes.
/// Sequences that it does not know are noted, so that a test can tell it missed something.
class TerminalScreen {
 public:
  TerminalScreen(int columns, int rows);

  /// Takes the next bytes, UTF-8 and control sequences; a sequence may span two calls.
  void feed(std::string_view bytes);

  /// One row as UTF-8, without the blanks at its end.
  std::string row(int index) const;
  /// All rows, as `row` gives them.
  std::vector<std::string> rows() const;
  /// The rows down to the last one that is not blank, each ended by "\n", for messages.
  std::string text() const;

  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  /// The sequences it did not know, for failure messages; empty when it knew them all.
  const std::string& unknown() const { return unknown_; }

 private:
  void print(char32_t character);
  void down();
  void controlSequence(std::string_view parameters, char final);
  void eraseInRow(int from, int to);

  int columns_;
  int rows_;
  std::vector<std::u32string> cells_;
  int column_ = 0;
  int row_ = 0;
  bool pendingWrap_ = false;  ///< a character stands in the last column; the next one wraps
  std::string sequence_;      ///< an escape sequence or UTF-8 character not yet complete
  std::string unknown_;
};
