#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/character_grid.h"

/// What a terminal shows for the bytes it receives, as today's xterm-like terminals keep it: a
/// grid of characters with a cursor. A character in the last column leaves the cursor there,
/// waiting to wrap until the next character; a wide character takes two columns and begins the
/// next row when it does not fit; one of no columns (a combining mark) joins the character before
/// it and is not kept. It takes UTF-8 and the control sequences that the program
/// and wine's console send, also split between two feeds, and notes what it does not know and
/// the moves that terminals disagree on while waiting to wrap, so that a test can tell that
/// the screen relied on neither.
class TerminalEmulator {
 public:
  /// A blank terminal of `columns` and `rows`; with `lineFeedReturns` a LF also returns the
  /// carriage, as a terminal's line discipline may turn "\n" into CR LF.
  TerminalEmulator(int columns, int rows, bool lineFeedReturns = false);

  /// Takes the next bytes.
  void feed(std::string_view bytes);

  /// The window becomes `columns` wide and `rows` high. With `rewrap`, as tmux, VTE and kitty do,
  /// each line (its rows that a character wrapped from one to the next) is laid out anew in the
  /// new width, and the cursor keeps its place in its line; rows that no longer fit leave at the
  /// top. Without, as xterm does, each row is cut or padded and the cursor kept inside.
  void resize(int columns, int rows, bool rewrap);

  /// The characters and the cursor.
  const CharacterGrid& grid() const { return grid_; }
  int cursorColumn() const { return grid_.column; }
  int cursorRow() const { return grid_.row; }
  /// Whether a character stands in the last column and the next one goes to the next row.
  bool waitingToWrap() const { return pendingWrap_; }

  /// One row as UTF-8, a wide character once, without the blanks at its end.
  std::string row(int index) const;
  /// All rows, as `row` gives them.
  std::vector<std::string> rows() const;
  /// The rows down to the last one that is not blank, each ended by "\n", for messages.
  std::string text() const;

  /// The bytes and sequences it did not know; empty when it knew them all.
  const std::string& unknown() const { return unknown_; }
  /// BS, LF, index and cursor up received while waiting to wrap, on which terminals disagree.
  const std::string& ambiguous() const { return ambiguous_; }

 private:
  void print(char32_t character);
  void escape(char final);
  void controlSequence(std::string_view parameters, char final);
  void eraseInRow(int from, int to);
  void noteIfWaitingToWrap(const char* move);
  /// The cursor one row down, scrolling at the bottom, with the rows' wrap marks.
  void down();

  /// Whether each row's last character wrapped onto the next row, by row.
  std::vector<bool> wrapped_;

  CharacterGrid grid_;
  bool lineFeedReturns_;
  bool pendingWrap_ = false;  ///< a character stands in the last column; the next one wraps
  std::string sequence_;      ///< an escape sequence or UTF-8 character not yet complete
  std::string unknown_;       ///< what it did not know, for failure messages
  std::string ambiguous_;     ///< the moves received while waiting to wrap
};
