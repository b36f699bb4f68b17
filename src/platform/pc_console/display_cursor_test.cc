/*
 * Checks the rules by which shown bytes move the cursor within a row: what each kind of byte does,
 * when a character fills the row, and how `setUp` corrects bad values. The tests are tables of
 * cases, each with a fresh cursor, except for the last, which sets up the same cursor again and
 * again.
 */
#include "platform/pc_console/display_cursor.h"

#include <gtest/gtest.h>

namespace {

// Lets a failed comparison print the name of the move instead of a bare number.
const char* nameOf(DisplayMove move) {
  switch (move) {
    case DisplayMove::character:
      return "character";
    case DisplayMove::beep:
      return "beep";
    case DisplayMove::none:
      return "none";
    case DisplayMove::left:
      return "left";
    case DisplayMove::down:
      return "down";
    case DisplayMove::rowStart:
      return "rowStart";
  }
  return "?";
}

}  // namespace

TEST(DisplayCursor, EachByteMovesTheCursorByThePcsRules) {
  struct Case {
    const char* what;
    int column;
    unsigned char byte;
    DisplayMove move;
    int columnAfter;
  };
  const Case cases[] = {
      {"BEL beeps and stays", 2, 0x07, DisplayMove::beep, 2},
      {"BS moves left", 2, 0x08, DisplayMove::left, 1},
      {"BS in the last column", 3, 0x08, DisplayMove::left, 2},
      {"BS stops at the left edge", 0, 0x08, DisplayMove::none, 0},
      {"LF goes down and keeps the column", 2, 0x0A, DisplayMove::down, 2},
      {"CR goes to column 0", 3, 0x0D, DisplayMove::rowStart, 0},
      {"CR in column 0", 0, 0x0D, DisplayMove::rowStart, 0},
      {"a letter waits for its advance", 1, 'a', DisplayMove::character, 1},
      {"the blank of 0x00 is a character", 1, 0x00, DisplayMove::character, 1},
      {"ESC is a character, the PC's arrow", 1, 0x1B, DisplayMove::character, 1},
      {"TAB is a character too", 1, 0x09, DisplayMove::character, 1},
      {"the house of 0x7F", 1, 0x7F, DisplayMove::character, 1},
      {"a byte of the upper half", 1, 0xFF, DisplayMove::character, 1},
  };
  for (const Case& c : cases) {
    DisplayCursor cursor;
    cursor.setUp(4, c.column);
    // `move` runs before the column is checked, because it changes the column for BS and CR. For a
    // character it leaves the column alone; only `advance` moves past it.
    EXPECT_STREQ(nameOf(cursor.move(c.byte)), nameOf(c.move)) << c.what;
    EXPECT_EQ(cursor.column, c.columnAfter) << c.what;
  }
}

TEST(DisplayCursor, CharacterThatFillsTheRowMovesOnAtOnce) {
  struct Case {
    int width;
    int column;
    int columns;
    bool nextRow;
    int columnAfter;
  };
  // Reaching the width is enough to wrap: 3 + 1 in a row of 4 gives column 0 and true. What goes
  // beyond is dropped, not carried over: two columns in a row of 1 also end in column 0.
  const Case cases[] = {
      {4, 0, 1, false, 1}, {4, 2, 1, false, 3}, {4, 3, 1, true, 0}, {4, 1, 2, false, 3},
      {4, 2, 2, true, 0},  {1, 0, 1, true, 0},  {1, 0, 2, true, 0},
  };
  for (const Case& c : cases) {
    DisplayCursor cursor;
    cursor.setUp(c.width, c.column);
    EXPECT_EQ(cursor.advance(c.columns), c.nextRow)
        << c.width << " wide, column " << c.column << ", " << c.columns << " columns";
    EXPECT_EQ(cursor.column, c.columnAfter)
        << c.width << " wide, column " << c.column << ", " << c.columns << " columns";
  }
}

TEST(DisplayCursor, SetUpTakesADisplayOfNoWidthAsTheUsual80Columns) {
  DisplayCursor cursor;
  cursor.setUp(0, 5);
  EXPECT_EQ(cursor.width, 80);
  EXPECT_EQ(cursor.column, 5);
  // The column from the call before must not survive: left out, it defaults to 0.
  cursor.setUp(-3);
  EXPECT_EQ(cursor.width, 80);
  EXPECT_EQ(cursor.column, 0);
  // A column off the row puts the cursor in the leftmost one.
  cursor.setUp(10, 10);
  EXPECT_EQ(cursor.column, 0);
  cursor.setUp(10, -1);
  EXPECT_EQ(cursor.column, 0);
  // Column 9 is the last one of a row of 10 and is kept, where 10 was not.
  cursor.setUp(10, 9);
  EXPECT_EQ(cursor.column, 9);
}
