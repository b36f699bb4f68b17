/*
 * Feeds byte strings to small terminals and compares the rows, the cursor and the wrap state with
 * what is expected. A table covers ordinary output; separate tests cover the notes on unknown
 * input and ambiguous moves, scrolling, and resizing in both modes. The grids are a few columns
 * wide so that short strings reach the edges.
 */
#include "support/terminal_emulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TerminalEmulator, ShowsWhatAnXtermLikeTerminalShows) {
  // One terminal's input and its expected end state. Each entry of feeds goes to its own feed
  // call, which lets a case split a sequence anywhere.
  struct Case {
    const char* what;
    int columns;
    bool lineFeedReturns;
    std::vector<std::string> feeds;
    std::vector<std::string> rows;  ///< the first rows, as `row` gives them
    int column;
    int row;
    bool waiting;
  };
  const Case cases[] = {
      {"a character in the last column waits there", 3, false, {"abc"}, {"abc", ""}, 2, 0, true},
      {"the next character wraps", 3, false, {"abcd"}, {"abc", "d"}, 1, 1, false},
      {"CR ends the wait", 3, false, {"abc\rd"}, {"dbc", ""}, 1, 0, false},
      {"the bell leaves the wait", 3, false, {"abc\a"}, {"abc", ""}, 2, 0, true},
      {"LF keeps the column", 4, false, {"ab\nc"}, {"ab", "  c"}, 3, 1, false},
      {"LF returns the carriage too", 4, true, {"ab\nc"}, {"ab", "c"}, 1, 1, false},
      {"index keeps the column",
       4,
       true,
       {"ab\x1b"
        "Dc"},
       {"ab", "  c"},
       3,
       1,
       false},
      {"moves split between feeds",
       5,
       false,
       {"abc\x1b[", "A\x1b[2", "G", "x"},
       {"axc"},
       2,
       0,
       false},
      {"a UTF-8 character split between feeds",
       4,
       false,
       {"\xc3", "\xa9"},
       {"\xc3\xa9"},
       1,
       0,
       false},
      {"a wide character takes two columns",
       5,
       false,
       {"a\xe6\x97\xa5"},
       {"a\xe6\x97\xa5"},
       3,
       0,
       false},
      {"a wide one that does not fit begins the next row",
       3,
       false,
       {"ab\xe6\x97\xa5"},
       {"ab", "\xe6\x97\xa5"},
       2,
       1,
       false},
      {"erasing and clearing", 5, false, {"abcde\r\x1b[2X\x1b[2J"}, {"", ""}, 0, 0, false},
  };
  for (const Case& c : cases) {
    TerminalEmulator terminal(c.columns, 4, c.lineFeedReturns);
    for (const std::string& bytes : c.feeds) {
      terminal.feed(bytes);
    }
    // Only the rows a case lists are compared; the terminal has four.
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(terminal.row(static_cast<int>(i)), c.rows[i]) << c.what << ", row " << i;
    }
    EXPECT_EQ(terminal.cursorColumn(), c.column) << c.what;
    EXPECT_EQ(terminal.cursorRow(), c.row) << c.what;
    EXPECT_EQ(terminal.waitingToWrap(), c.waiting) << c.what;
    // Holds for the whole table: a case that used an unknown sequence, or a noted move during a
    // wait, would fail here even with the right screen.
    EXPECT_EQ(terminal.unknown() + terminal.ambiguous(), "") << c.what;
  }
}

TEST(TerminalEmulator, NotesWhatItDoesNotKnowAndMovesWhileWaitingToWrap) {
  TerminalEmulator terminal(3, 4);
  terminal.feed(
      "a\x01\x1b[5z\x1b"
      "Q");
  // Notes are appended in the order of arrival, the byte as a decimal number. The printable a
  // leaves none.
  EXPECT_EQ(terminal.unknown(), "byte 1;CSI 5z;ESC Q;");
  EXPECT_EQ(terminal.ambiguous(), "");
  // Each move gets a fresh terminal, because the move itself ends the wait. The literal for index
  // is split so that D is not read as another hex digit of \x1b.
  for (const char* move : {"\b", "\n",
                           "\x1b"
                           "D",
                           "\x1b[A"}) {
    TerminalEmulator waiting(3, 4);
    waiting.feed("abc");
    waiting.feed(move);
    EXPECT_NE(waiting.ambiguous(), "") << static_cast<int>(move[0]);
    EXPECT_FALSE(waiting.waitingToWrap());
  }
}

TEST(TerminalEmulator, BottomRowScrollsUp) {
  TerminalEmulator terminal(3, 2);
  // The second LF comes on the bottom row of two and pushes a out at the top.
  terminal.feed("a\r\nb\r\nc");
  EXPECT_EQ(terminal.rows(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(terminal.text(), "b\nc\n");
}

// A resize: rewrapping, the rows that a character wrapped from one to the next are one line, laid
// out anew, with the cursor at its place in it; without, each row is cut.
TEST(TerminalEmulator, ResizesWithAndWithoutRewrapping) {
  TerminalEmulator rewrapping(10, 4);
  rewrapping.feed("ab\r\n0123456789xyz");
  rewrapping.resize(6, 4, true);
  // The 13 characters fill rows of 6, 6 and 1. The cursor stood after the last one, at place 13,
  // which is now column 13 - 12 = 1.
  EXPECT_EQ(rewrapping.rows(), (std::vector<std::string>{"ab", "012345", "6789xy", "z"}));
  EXPECT_EQ(rewrapping.cursorRow(), 3);
  EXPECT_EQ(rewrapping.cursorColumn(), 1);
  rewrapping.resize(20, 4, true);
  // Joining the three rows again depends on the wrap marks that the first resize left.
  EXPECT_EQ(rewrapping.rows(), (std::vector<std::string>{"ab", "0123456789xyz", "", ""}));
  EXPECT_EQ(rewrapping.cursorRow(), 1);
  EXPECT_EQ(rewrapping.cursorColumn(), 13);
  // A row that the program ended itself, with CR LF after its last column, stays a line.
  TerminalEmulator ended(4, 3);
  // After abcd the terminal is waiting to wrap, but CR ends the wait, so LF moves down without
  // marking the row as wrapped.
  ended.feed("abcd\r\nef");
  ended.resize(2, 3, true);
  EXPECT_EQ(ended.rows(), (std::vector<std::string>{"ab", "cd", "ef"}));
  // Rows that no longer fit leave at the top.
  rewrapping.resize(3, 4, true);
  // At width 3 there are six rows: ab, 012, 345, 678, 9xy and z. The first two leave, since the
  // window has four.
  EXPECT_EQ(rewrapping.rows(), (std::vector<std::string>{"345", "678", "9xy", "z"}));

  // A cursor on a wide character's second column keeps its row.
  TerminalEmulator wide(10, 3);
  // The cursor stands at column 3 after x, and the two BS take it to column 1, the wide
  // character's second cell.
  wide.feed("ab\r\n\xe6\x97\xa5x\b\b");
  wide.resize(2, 3, false);
  EXPECT_EQ(wide.cursorRow(), 1);
  EXPECT_EQ(wide.cursorColumn(), 1);

  TerminalEmulator cutting(10, 3);
  cutting.feed("0123456789xyz");
  cutting.resize(5, 3, false);
  // The overflow xyz had wrapped, yet it stays a row of its own, and 56789 is cut off.
  EXPECT_EQ(cutting.rows(), (std::vector<std::string>{"01234", "xyz", ""}));
  EXPECT_EQ(cutting.cursorRow(), 1);
  EXPECT_EQ(cutting.cursorColumn(), 3);
}
