#include "platform/pc_console/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pc_console/character_width.h"
#include "support/pc_display.h"

namespace {

constexpr int kRows = 6;

/// A UTF-8 terminal as today's emulators behave: a character in the last
/// column leaves the cursor there, waiting to wrap; "\n" may arrive as CR LF.
/// Records whatever it was not expected to be sent.
struct Terminal {
  Terminal(int width, bool crlfForNewline)
      : display(width, kRows), crlfForNewline(crlfForNewline) {}

  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (pendingWrap && (byte == 0x08 || byte == 0x0A)) {
        // Terminals disagree on these in that state; the screen never relies on them.
        unexpected += "BS or LF while waiting to wrap;";
      }
      if (byte == 0x07) {
        continue;
      }
      if (byte == 0x08) {
        if (display.column > 0) {
          --display.column;
        }
      } else if (byte == 0x0A) {
        if (crlfForNewline) {
          display.column = 0;
        }
        display.down();
      } else if (byte == 0x0D) {
        display.column = 0;
      } else if (byte == 0x1B) {
        i = escape(bytes, i + 1);
        continue;
      } else if (byte < 0x20 || byte == 0x7F) {
        unexpected += "control byte " + std::to_string(byte) + ";";
      } else {
        print(bytes, i);
        continue;
      }
      pendingWrap = false;
    }
  }

  /// Interprets the sequence after an ESC at `i`; gives the index of its last byte.
  std::size_t escape(const std::string& bytes, std::size_t i) {
    if (i < bytes.size() && bytes[i] == 'D') {
      if (pendingWrap) {
        unexpected += "index while waiting to wrap;";
      }
      display.down();
      pendingWrap = false;
      return i;
    }
    if (i >= bytes.size() || bytes[i] != '[') {
      unexpected += "unknown escape;";
      return i;
    }
    int parameter = 0;
    bool hasParameter = false;
    for (++i; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
      parameter = parameter * 10 + (bytes[i] - '0');
      hasParameter = true;
    }
    char final = i < bytes.size() ? bytes[i] : '\0';
    if (final == 'H' && !hasParameter) {
      display.row = display.column = 0;
    } else if (final == 'J' && parameter == 2) {
      display.rows.assign(kRows, std::u32string(display.width, U' '));
    } else if (final == 'A') {
      if (pendingWrap) {
        unexpected += "up while waiting to wrap;";
      }
      display.row = display.row > 0 ? display.row - 1 : 0;
    } else if (final == 'G' && hasParameter) {
      display.column = (parameter < display.width ? parameter : display.width) - 1;
    } else {
      unexpected += std::string("unknown sequence ") + final + ";";
    }
    pendingWrap = false;
    return i;
  }

  /// Shows the UTF-8 character at `i` and moves `i` onto its last byte.
  void print(const std::string& bytes, std::size_t& i) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra);  // onto its last byte
    int columns = columnsOf(point);
    // A wide character that does not fit in the row goes to the next one.
    if (pendingWrap || (columns == 2 && display.column + 1 == display.width)) {
      display.column = 0;
      display.down();
      pendingWrap = false;
    }
    for (int k = 0; k < columns && display.column + k < display.width; ++k) {
      display.rows[display.row][display.column + k] = point;
    }
    if (display.column + columns >= display.width) {
      display.column = display.width - 1;
      pendingWrap = true;
    } else {
      display.column += columns;
    }
  }

  CharacterGrid display;
  bool crlfForNewline;
  bool pendingWrap = false;
  std::string unexpected;
};

std::string render(ScreenRenderer& renderer, const std::string& bytes) {
  std::string out;
  unsigned char buffer[128 * ScreenRenderer::kLongestByte];
  std::size_t done = 0;
  do {
    std::size_t consumed = 0;
    std::size_t length =
        renderer.render(reinterpret_cast<const unsigned char*>(bytes.data()) + done,
                        bytes.size() - done, buffer, sizeof buffer, consumed);
    out.append(reinterpret_cast<const char*>(buffer), length);
    done += consumed;
  } while (done < bytes.size());
  return out;
}

std::string echo(ScreenRenderer& renderer, const Key& key) {
  unsigned char buffer[ScreenRenderer::kLongestControl];
  return {reinterpret_cast<const char*>(buffer), renderer.echo(key, buffer)};
}

std::string erase(ScreenRenderer& renderer) {
  unsigned char buffer[ScreenRenderer::kLongestControl];
  return {reinterpret_cast<const char*>(buffer), renderer.erase(buffer)};
}

std::string clear(ScreenRenderer& renderer) {
  unsigned char buffer[ScreenRenderer::kLongestControl];
  return {reinterpret_cast<const char*>(buffer), renderer.clear(buffer)};
}

ScreenRenderer terminalRenderer(int width) {
  ScreenRenderer renderer;
  renderer.setUp(displayTableOf(CharacterSet::utf8), true, width);
  return renderer;
}

ScreenRenderer standardOutputRenderer() {
  ScreenRenderer renderer;
  renderer.setUp(displayTableOf(CharacterSet::utf8), false, 80);
  return renderer;
}

/// A typed character, `columns` wide.
Key characterKey(const std::string& bytes, int columns = 1) {
  Key key{KeyKind::character,
          static_cast<std::uint8_t>(bytes.size()),
          {0, 0, 0, 0},
          static_cast<std::uint8_t>(columns)};
  for (std::size_t i = 0; i < bytes.size() && i < sizeof key.bytes; ++i) {
    key.bytes[i] = static_cast<unsigned char>(bytes[i]);
  }
  return key;
}

}  // namespace

TEST(ScreenRendererOnTerminal, AnyPassesLeaveTheTerminalAsThePcWouldBe) {
  std::mt19937 random(852);
  for (int width : {1, 2, 5, 80}) {
    for (bool crlfForNewline : {true, false}) {
      ScreenRenderer renderer = terminalRenderer(width);
      Terminal terminal(width, crlfForNewline);
      PcDisplay pc(width, kRows);
      for (int pass = 0; pass < 300; ++pass) {
        std::string bytes = randomPass(random);
        pc.show(bytes);
        terminal.feed(render(renderer, bytes));
        ASSERT_EQ(terminal.unexpected, "") << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.display.rows, pc.rows) << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.display.row, pc.row) << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.display.column, pc.column) << "width " << width << " pass " << pass;
        ASSERT_FALSE(terminal.pendingWrap);
        ASSERT_EQ(renderer.column(), pc.column);
      }
    }
  }
}

TEST(ScreenRendererOnTerminal, WritesTheMovesThatKeepThePcsRules) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      // A line as wide as the screen (4 columns) moves on at once: an empty row follows.
      {"abcd\r\n", "abcd\r\n\r\n"},
      {"abc\r\n", "abc\r\n"},
      // LF keeps the column: index, not a newline that may return the carriage.
      {"ab\nc",
       "ab\x1b"
       "Dc"},
      {"\n", "\n"},
      // BS stops at the left edge, erasing nothing.
      {"\ba\b\b", "a\b"},
      {"a\a", "a\a"},
      // Bytes from the input files never reach the terminal as control bytes.
      {"\x1b[J", "←[J"},
  };
  for (const Case& c : cases) {
    ScreenRenderer renderer = terminalRenderer(4);
    EXPECT_EQ(render(renderer, c.input), c.expected) << c.input;
  }
  ScreenRenderer renderer = terminalRenderer(4);
  EXPECT_EQ(render(renderer, std::string("\0\x7f\x82", 3)), " ⌂é");
}

TEST(ScreenRendererOnTerminal, ClearsAndHomesTheCursor) {
  ScreenRenderer renderer = terminalRenderer(80);
  render(renderer, "abc");
  EXPECT_EQ(clear(renderer), "\x1b[H\x1b[2J");
  EXPECT_EQ(renderer.column(), 0);
}

TEST(ScreenRendererOnTerminal, ShowsThePassInTheTerminalsCharacterSet) {
  ScreenRenderer renderer;
  renderer.setUp(displayTableOf(CharacterSet::latin2), true, 80);
  EXPECT_EQ(render(renderer, "\x82\xa0\xb0\x1b"), "\xe9\xe1??");
  EXPECT_EQ(renderer.column(), 4);
}

TEST(ScreenRendererOnTerminal, PassOfTheLongestBytesFitsTheRoomGiven) {
  // 128 three-byte characters, each in the rightmost column of a 1-column screen.
  ScreenRenderer renderer = terminalRenderer(1);
  std::string pass(128, '\xb0');
  unsigned char buffer[128 * ScreenRenderer::kLongestByte];
  std::size_t consumed = 0;
  std::size_t length = renderer.render(reinterpret_cast<const unsigned char*>(pass.data()),
                                       pass.size(), buffer, sizeof buffer, consumed);
  EXPECT_EQ(consumed, 128u);
  EXPECT_EQ(length, 128u * 5);

  // With less room it renders what fits and goes on from there on the next call.
  ScreenRenderer piecewise = terminalRenderer(3);
  ScreenRenderer whole = terminalRenderer(3);
  std::string text = "\xb0\xb0x\nab\xb0\r\n\xb0";
  std::string expected = render(whole, text);
  std::string got;
  std::size_t done = 0;
  while (done < text.size()) {
    unsigned char small[ScreenRenderer::kLongestByte + 2];
    std::size_t used = 0;
    std::size_t produced =
        piecewise.render(reinterpret_cast<const unsigned char*>(text.data()) + done,
                         text.size() - done, small, sizeof small, used);
    ASSERT_GT(used, 0u);
    got.append(reinterpret_cast<const char*>(small), produced);
    done += used;
  }
  EXPECT_EQ(got, expected);
}

TEST(ScreenRendererOnTerminal, EchoAndEraseKeepTheCursorOnTheRightCell) {
  ScreenRenderer renderer = terminalRenderer(4);
  Terminal terminal(4, true);
  terminal.feed(render(renderer, "ab"));
  terminal.feed(echo(renderer, characterKey("c")));
  terminal.feed(echo(renderer, characterKey("d")));  // the last column: on to the next row
  terminal.feed(echo(renderer, characterKey("\xc3\xa9")));
  EXPECT_EQ(terminal.display.rows[0], U"abcd");
  EXPECT_EQ(terminal.display.rows[1], U"é   ");
  EXPECT_EQ(renderer.column(), 1);

  EXPECT_EQ(erase(renderer), "\b \b");
  terminal.feed("\b \b");
  EXPECT_EQ(terminal.display.rows[1], U"    ");
  EXPECT_EQ(terminal.display.column, 0);

  // The "d" had wrapped the cursor: erasing it goes back up to its cell.
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.display.rows[0], U"abc ");
  EXPECT_EQ(terminal.display.row, 0);
  EXPECT_EQ(terminal.display.column, 3);
  EXPECT_FALSE(terminal.pendingWrap);
  EXPECT_EQ(renderer.column(), 3);

  terminal.feed(echo(renderer, characterKey("x")));
  EXPECT_EQ(terminal.display.rows[0], U"abcx");
  EXPECT_EQ(terminal.display.row, 1);
  EXPECT_EQ(terminal.display.column, 0);
  terminal.feed(erase(renderer));
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.display.rows[0], U"ab  ");
  EXPECT_EQ(terminal.display.column, 2);

  terminal.feed(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}));
  EXPECT_EQ(terminal.display.row, 1);
  EXPECT_EQ(terminal.display.column, 0);
  EXPECT_EQ(renderer.column(), 0);
  EXPECT_EQ(echo(renderer, Key{KeyKind::ignored, 0, {0, 0, 0, 0}}), "");
  EXPECT_EQ(terminal.unexpected, "");
}

TEST(ScreenRendererOnTerminal, WideCharactersAreEchoedAndErasedWhole) {
  const std::string wide = "\xe6\x97\xa5";  // 日, two columns
  ScreenRenderer renderer = terminalRenderer(5);
  Terminal terminal(5, true);
  terminal.feed(echo(renderer, characterKey("a")));
  terminal.feed(echo(renderer, characterKey(wide, 2)));
  EXPECT_EQ(terminal.display.rows[0], U"a日日  ");
  EXPECT_EQ(renderer.column(), 3);
  EXPECT_EQ(erase(renderer), "\b\b  \b\b");
  terminal.feed("\b\b  \b\b");
  EXPECT_EQ(terminal.display.rows[0], U"a    ");
  EXPECT_EQ(terminal.display.column, 1);

  // Ending at the edge: the cursor wraps, and erasing goes back up for it.
  terminal.feed(echo(renderer, characterKey("b")));
  terminal.feed(echo(renderer, characterKey("c")));
  terminal.feed(echo(renderer, characterKey(wide, 2)));
  EXPECT_EQ(terminal.display.rows[0], U"abc日日");
  EXPECT_EQ(terminal.display.row, 1);
  EXPECT_EQ(terminal.display.column, 0);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.display.rows[0], U"abc  ");
  EXPECT_EQ(terminal.display.row, 0);
  EXPECT_EQ(terminal.display.column, 3);
  EXPECT_EQ(renderer.column(), 3);

  // Not fitting into the last column: it begins the next row, and erasing it
  // puts the cursor back into that last column.
  terminal.feed(echo(renderer, characterKey("d")));
  std::string moved = echo(renderer, characterKey(wide, 2));
  EXPECT_EQ(moved.substr(0, 2), "\r\n");
  terminal.feed(moved);
  EXPECT_EQ(terminal.display.rows[0], U"abcd ");
  EXPECT_EQ(terminal.display.rows[1], U"日日   ");
  EXPECT_EQ(renderer.column(), 2);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.display.rows[1], U"     ");
  EXPECT_EQ(terminal.display.row, 0);
  EXPECT_EQ(terminal.display.column, 4);
  EXPECT_EQ(renderer.column(), 4);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.display.rows[0], U"abc  ");
  EXPECT_EQ(terminal.display.column, 3);
  EXPECT_EQ(terminal.unexpected, "");
}

TEST(ScreenRendererOnStandardOutput, TranslatesCharactersAndPassesTheMovesAsTheyAre) {
  ScreenRenderer renderer = standardOutputRenderer();
  EXPECT_EQ(render(renderer, std::string("\x82\x1b\0\x7f\b\r\n\a", 8)), "é← ⌂\b\r\n\a");
  // No wrapping: a line longer than any screen stays one line.
  std::string longLine(200, 'a');
  EXPECT_EQ(render(renderer, longLine + "\r\n"), longLine + "\r\n");
}

TEST(ScreenRendererOnStandardOutput, WritesNoCursorControl) {
  ScreenRenderer renderer = standardOutputRenderer();
  EXPECT_EQ(clear(renderer), "");
  EXPECT_EQ(echo(renderer, characterKey("x")), "");
  EXPECT_EQ(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}), "");
  EXPECT_EQ(erase(renderer), "");
}
