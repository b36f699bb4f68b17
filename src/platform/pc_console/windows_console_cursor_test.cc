#include "platform/pc_console/windows_console_cursor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pc_console/character_width.h"
#include "support/pc_display.h"

namespace {

/// What the second cell of a wide character holds in the grid.
constexpr char16_t kSecondHalf = 0xFFFF;

/// A console buffer as the cursor model may expect no more of: a character
/// written into the rightmost column, or a wide character anywhere, leaves
/// its cursor nowhere in particular, and a write at such a cursor is a fault,
/// as is a wide character split at the row's end or half of one left behind.
/// A wide character (by the terminals' width table) takes two cells, its
/// first UTF-16 unit in the first and `kSecondHalf` in the second. Records
/// the requests.
class CellGrid : public ConsoleCells {
 public:
  CellGrid(int width, int height)
      : width(width), height(height), rows(height, std::u16string(width, u' ')) {}

  void write(const char16_t* characters, std::size_t count) override {
    ++writes;
    for (std::size_t i = 0; i < count; ++i) {
      char16_t first = characters[i];
      char32_t character = first;
      if (first >= 0xD800 && first <= 0xDBFF && i + 1 < count && characters[i + 1] >= 0xDC00 &&
          characters[i + 1] <= 0xDFFF) {
        character = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) +
                    (static_cast<char32_t>(characters[++i]) - 0xDC00);
      }
      int columns = columnsOf(character);
      if (!known || column >= width) {
        faults += "write with the cursor nowhere;";
        return;
      }
      if (column + columns > width) {
        faults += "a wide character split at the row's end;";
        return;
      }
      rows[row][column] = first;
      if (columns == 2) {
        rows[row][column + 1] = kSecondHalf;
        known = false;
      }
      column += columns;
      if (column == width) {
        known = false;
      }
    }
    for (int c = 0; c < width; ++c) {
      if (rows[row][c] == kSecondHalf && (c == 0 || rows[row][c - 1] == u' ')) {
        faults += "half of a wide character left;";
      }
    }
  }

  void moveCursor(int toColumn, int toRow) override {
    ++moves;
    if (toColumn < 0 || toColumn >= width || toRow < 0 || toRow >= height) {
      faults += "move off the buffer;";
      return;
    }
    column = toColumn;
    row = toRow;
    known = true;
  }

  void scrollUp() override {
    rows.erase(rows.begin());
    rows.emplace_back(width, u' ');
  }

  void beep() override { ++beeps; }

  int width;
  int height;
  std::vector<std::u16string> rows;
  int column = 0;
  int row = 0;
  bool known = true;
  int writes = 0;
  int moves = 0;
  int beeps = 0;
  std::string faults;
};

/// The rows of the PC's display, as the console's cells hold them.
std::vector<std::u16string> cellsOf(const PcDisplay& pc) {
  std::vector<std::u16string> rows;
  for (const std::u32string& row : pc.rows) {
    rows.emplace_back(row.begin(), row.end());
  }
  return rows;
}

void show(WindowsConsoleCursor& cursor, CellGrid& grid, const std::string& bytes) {
  cursor.show(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), grid);
}

/// A console cursor with the line it shows, as the final wait hands it the line.
struct LineCursor : WindowsConsoleCursor {
  LineInput line{};  ///< the typed line that the cursor echoes

  /// Backspace, as the final wait takes it.
  void erase(ConsoleCells& cells) {
    if (line.count() > 0) {
      WindowsConsoleCursor::erase(line.at(line.count()), cells);
    }
    line.erase();
  }

  /// Enter, which ends the line.
  void newLine(ConsoleCells& cells) {
    WindowsConsoleCursor::newLine(cells);
    line.clear();
  }
};

/// Types `character` into the cursor's line, as the final wait does, and echoes it.
void echo(LineCursor& cursor, CellGrid& grid, const std::u16string& character, int columns = 1) {
  Key key = keyOf(KeyKind::character);
  for (char16_t unit : character) {
    key.bytes[key.length++] = static_cast<unsigned char>(unit & 0xFF);
    key.bytes[key.length++] = static_cast<unsigned char>(unit >> 8);
  }
  key.columns = static_cast<std::uint8_t>(columns);
  if (!cursor.line.type(key)) {
    return;
  }
  TypedCharacter& last = cursor.line.at(cursor.line.count());
  if (columns == 0) {
    cursor.join(character.data(), character.size(), last, grid);
  } else {
    cursor.echo(character.data(), character.size(), last, grid);
  }
}

/// The grid's cursor is where the model says, and on the cell the PC's would be on.
::testing::AssertionResult cursorOn(const CellGrid& grid, const WindowsConsoleCursor& cursor,
                                    int column, int row) {
  if (!grid.known) {
    return ::testing::AssertionFailure() << "the console's cursor was left nowhere";
  }
  if (grid.column != column || grid.row != row || cursor.column() != column ||
      cursor.row() != row) {
    return ::testing::AssertionFailure()
           << "console at " << grid.column << "," << grid.row << ", model at " << cursor.column()
           << "," << cursor.row() << ", expected " << column << "," << row;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(WindowsConsoleCursor, AnyPassesLeaveTheConsoleAsThePcWouldBe) {
  std::mt19937 random(852);
  constexpr int kHeight = 6;
  for (int width : {1, 2, 5, 80}) {
    LineCursor cursor;
    cursor.setUp(width, kHeight, 0, 0);
    CellGrid grid(width, kHeight);
    PcDisplay pc(width, kHeight);
    for (int pass = 0; pass < 300; ++pass) {
      std::string bytes = randomPass(random);
      pc.show(bytes);
      show(cursor, grid, bytes);
      ASSERT_EQ(grid.faults, "") << "width " << width << " pass " << pass;
      ASSERT_EQ(grid.rows, cellsOf(pc)) << "width " << width << " pass " << pass;
      ASSERT_TRUE(cursorOn(grid, cursor, pc.column, pc.row))
          << "width " << width << " pass " << pass;
      ASSERT_EQ(grid.beeps, pc.beeps);
    }
  }
}

TEST(WindowsConsoleCursor, ShowsThePcsRulesOnTheConsole) {
  struct Case {
    std::string input;
    std::u16string firstRow;
    std::u16string secondRow;
    int column;
    int row;
  };
  const Case cases[] = {
      // A line as wide as the console (4 columns) moves on at once: an empty row follows.
      {"abcd\r\n", u"abcd", u"    ", 0, 2},
      {"abc\r\n", u"abc ", u"    ", 0, 1},
      // LF keeps the column.
      {"ab\nc", u"ab  ", u"  c ", 3, 1},
      // BS stops at the left edge and erases nothing.
      {"\ba\b\b", u"a   ", u"    ", 0, 0},
      {"ab\bc", u"ac  ", u"    ", 2, 0},
      // Bytes from the input files never act on the console: they show as the PC's glyphs.
      {"\x1b[J", u"\u2190[J ", u"    ", 3, 0},
      {"\x01\x7f\x82\xa0", u"\u263a\u2302\u00e9\u00e1", u"    ", 0, 1},
      {std::string("\0x", 2), u" x  ", u"    ", 2, 0},
  };
  for (const Case& c : cases) {
    LineCursor cursor;
    cursor.setUp(4, 6, 0, 0);
    CellGrid grid(4, 6);
    show(cursor, grid, c.input);
    EXPECT_EQ(grid.faults, "") << c.input;
    EXPECT_EQ(grid.rows[0], c.firstRow) << c.input;
    EXPECT_EQ(grid.rows[1], c.secondRow) << c.input;
    EXPECT_TRUE(cursorOn(grid, cursor, c.column, c.row)) << c.input;
  }
}

TEST(WindowsConsoleCursor, BellBeepsWithoutShowingOrMoving) {
  LineCursor cursor;
  cursor.setUp(4, 6, 0, 0);
  CellGrid grid(4, 6);
  show(cursor, grid, "ab\acd\a");
  EXPECT_EQ(grid.beeps, 2);
  EXPECT_EQ(grid.rows[0], u"abcd");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
}

TEST(WindowsConsoleCursor, BottomRowScrollsTheBufferUp) {
  LineCursor cursor;
  cursor.setUp(3, 3, 0, 0);
  CellGrid grid(3, 3);
  show(cursor, grid, "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(grid.rows, (std::vector<std::u16string>{u"b  ", u"c  ", u"d  "}));
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 2));
  // A full bottom row scrolls too, and LF there keeps the column.
  show(cursor, grid, "ef\ng");
  EXPECT_EQ(grid.rows, (std::vector<std::u16string>{u"def", u"   ", u"g  "}));
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 2));
}

TEST(WindowsConsoleCursor, StartsFromTheCursorTheConsoleHas) {
  LineCursor cursor;
  cursor.setUp(10, 4, 3, 2);
  CellGrid grid(10, 4);
  grid.moveCursor(3, 2);
  show(cursor, grid, "xy\r\n");
  EXPECT_EQ(grid.rows[2], u"   xy     ");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 3));
}

TEST(WindowsConsoleCursor, WritesTheCharactersOfALineInOneRequest) {
  LineCursor cursor;
  cursor.setUp(80, 25, 0, 0);
  CellGrid grid(80, 25);
  show(cursor, grid, "3. feladat\r\nGlicin 75\r\nAlanin 89\r\n");
  EXPECT_EQ(grid.writes, 3);
  EXPECT_EQ(grid.rows[1].substr(0, 10), u"Glicin 75 ");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 3));
}

TEST(WindowsConsoleCursor, EchoAndEraseKeepTheCursorOnTheRightCell) {
  LineCursor cursor;
  cursor.setUp(4, 6, 0, 0);
  CellGrid grid(4, 6);
  show(cursor, grid, "ab");
  echo(cursor, grid, u"c");
  echo(cursor, grid, u"d");  // the last column: on to the next row
  echo(cursor, grid, u"\u00e9");
  EXPECT_EQ(grid.rows[0], u"abcd");
  EXPECT_EQ(grid.rows[1], u"\u00e9   ");
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 1));

  cursor.erase(grid);
  EXPECT_EQ(grid.rows[1], u"    ");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));

  // The "d" had moved the cursor on: erasing it goes back up to its cell.
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[0], u"abc ");
  EXPECT_TRUE(cursorOn(grid, cursor, 3, 0));

  echo(cursor, grid, u"x");
  EXPECT_EQ(grid.rows[0], u"abcx");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  cursor.erase(grid);
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[0], u"ab  ");
  EXPECT_TRUE(cursorOn(grid, cursor, 2, 0));

  cursor.newLine(grid);
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  EXPECT_EQ(grid.faults, "");
}

TEST(WindowsConsoleCursor, EchoOnTheBottomRowScrollsAndEraseFollowsTheCharacterUp) {
  LineCursor cursor;
  cursor.setUp(2, 2, 0, 1);
  CellGrid grid(2, 2);
  grid.moveCursor(0, 1);
  echo(cursor, grid, u"p");
  echo(cursor, grid, u"q");
  EXPECT_EQ(grid.rows, (std::vector<std::u16string>{u"pq", u"  "}));
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows, (std::vector<std::u16string>{u"p ", u"  "}));
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 0));
  EXPECT_EQ(grid.faults, "");
}

TEST(WindowsConsoleCursor, WideCharactersTakeTwoCellsAndAreNeverSplit) {
  const std::u16string emoji = u"\xd83d\xde00";  // U+1F600, two surrogate units
  const std::u16string wide = u"\xd83d\xffff";   // as the grid holds it
  struct Case {
    const char* what;
    int width;
    std::string shown;                  ///< bytes shown before the echo
    std::u16string character;           ///< the character echoed
    std::vector<std::u16string> after;  ///< the first two rows after the echo
    int column;                         ///< the cursor after the echo
    int row;
  };
  const Case cases[] = {
      {"an emoji in the row", 6, "ab", emoji, {u"ab" + wide + u"  ", u"      "}, 4, 0},
      {"a CJK letter, one unit", 6, "ab", u"\u4e2d", {u"ab\u4e2d\xffff  ", u"      "}, 4, 0},
      {"filling the row to its end: on to the next row",
       4,
       "ab",
       emoji,
       {u"ab" + wide, u"    "},
       0,
       1},
      {"in the last column: the next row, whole", 4, "abc", emoji, {u"abc ", wide + u"  "}, 2, 1},
  };
  for (const Case& c : cases) {
    LineCursor cursor;
    cursor.setUp(c.width, 4, 0, 0);
    CellGrid grid(c.width, 4);
    show(cursor, grid, c.shown);
    echo(cursor, grid, c.character, 2);
    EXPECT_EQ(grid.faults, "") << c.what;
    EXPECT_EQ(grid.rows[0], c.after[0]) << c.what;
    EXPECT_EQ(grid.rows[1], c.after[1]) << c.what;
    EXPECT_TRUE(cursorOn(grid, cursor, c.column, c.row)) << c.what;

    // Erased whole, the cursor back where it stood; the next character takes its place.
    cursor.erase(grid);
    EXPECT_EQ(grid.faults, "") << c.what;
    EXPECT_EQ(grid.rows[0].substr(0, c.shown.size()),
              std::u16string(c.shown.begin(), c.shown.end()))
        << c.what;
    EXPECT_EQ(grid.rows[0].find_first_not_of(u' ', c.shown.size()), std::u16string::npos) << c.what;
    EXPECT_EQ(grid.rows[1], std::u16string(c.width, u' ')) << c.what;
    EXPECT_TRUE(cursorOn(grid, cursor, static_cast<int>(c.shown.size()) % c.width,
                         static_cast<int>(c.shown.size()) / c.width))
        << c.what;
    echo(cursor, grid, u"x");
    EXPECT_EQ(grid.rows[0][c.shown.size() % c.width], u'x') << c.what;
  }
}

TEST(WindowsConsoleCursor, ErasingGoesBackOverWideAndNarrowCharactersAndRowEnds) {
  LineCursor cursor;
  cursor.setUp(5, 3, 0, 2);
  CellGrid grid(5, 3);
  grid.moveCursor(0, 2);
  const std::u16string emoji = u"\xd83d\xde00";
  // On the bottom row: "a", an emoji, "b", and an emoji that no longer fits and scrolls.
  echo(cursor, grid, u"a");
  echo(cursor, grid, emoji, 2);
  echo(cursor, grid, u"b");
  echo(cursor, grid, emoji, 2);
  EXPECT_EQ(grid.rows[1],
            u"a\xd83d\xffff"
            u"b ");
  EXPECT_EQ(grid.rows[2], u"\xd83d\xffff   ");
  EXPECT_TRUE(cursorOn(grid, cursor, 2, 2));
  cursor.erase(grid);
  EXPECT_TRUE(cursorOn(grid, cursor, 4, 1));
  cursor.erase(grid);
  EXPECT_TRUE(cursorOn(grid, cursor, 3, 1));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[1], u"a    ");
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 1));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[1], u"     ");
  EXPECT_EQ(grid.rows[2], u"     ");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  EXPECT_EQ(grid.faults, "");
}

// The console's cells join nothing: a combining mark takes a cell of its own
// after its character, and goes with it on Backspace.
TEST(WindowsConsoleCursor, ACharacterOfNoColumnsTakesACellAndGoesWithItsCharacter) {
  LineCursor cursor;
  cursor.setUp(4, 3, 0, 0);
  CellGrid grid(4, 3);
  echo(cursor, grid, u"a");
  echo(cursor, grid, u"e");
  echo(cursor, grid, u"\u0301", 0);
  EXPECT_EQ(grid.rows[0], u"ae\u0301 ");
  EXPECT_TRUE(cursorOn(grid, cursor, 3, 0));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[0], u"a   ");
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 0));

  // A mark in the last cell fills the row; the character goes with both its marks.
  echo(cursor, grid, u"b");
  echo(cursor, grid, u"\u0301", 0);
  echo(cursor, grid, u"\u0301", 0);
  EXPECT_EQ(grid.rows[0], u"ab\u0301\u0301");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[0], u"a   ");
  EXPECT_TRUE(cursorOn(grid, cursor, 1, 0));

  // After a character that took its row to the end, a mark is not shown.
  echo(cursor, grid, u"b");
  echo(cursor, grid, u"c");
  echo(cursor, grid, u"d");
  echo(cursor, grid, u"\u0301", 0);
  EXPECT_EQ(grid.rows[0], u"abcd");
  EXPECT_EQ(grid.rows[1], u"    ");
  EXPECT_TRUE(cursorOn(grid, cursor, 0, 1));
  cursor.erase(grid);
  EXPECT_EQ(grid.rows[0], u"abc ");
  EXPECT_TRUE(cursorOn(grid, cursor, 3, 0));
  EXPECT_EQ(grid.faults, "");
}
