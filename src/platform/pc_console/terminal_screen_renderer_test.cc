#include "platform/pc_console/terminal_screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/pc_display.h"
#include "support/terminal_emulator.h"

namespace {

/// A renderer with the line it shows, as the final wait hands it the line.
struct LineRenderer : TerminalScreenRenderer {
  LineInput line{};  ///< the typed line that the renderer echoes
};

constexpr int kRows = 6;

/// What the terminal was sent that the screen must not rely on: bytes and sequences it does not
/// know, and moves on which terminals disagree while a character waits to wrap.
std::string unexpected(const TerminalEmulator& terminal) {
  return terminal.unknown() + terminal.ambiguous();
}

/// The bytes that show `bytes` on the terminal, as a console's pass gives them.
std::string render(TerminalScreenRenderer& renderer, const std::string& bytes) {
  std::string out;
  renderer.renderAll(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                     [&out](const unsigned char* shown, std::size_t length) {
                       out.append(reinterpret_cast<const char*>(shown), length);
                     });
  return out;
}

/// Types `key` into the renderer's line, as the final wait does, and gives its echo.
std::string echo(LineRenderer& renderer, const Key& key) {
  if (key.kind == KeyKind::character && !renderer.line.type(key)) {
    return "";  // neither kept nor joined: not shown
  }
  unsigned char buffer[TerminalScreenRenderer::kLongestControl];
  std::string shown(reinterpret_cast<const char*>(buffer),
                    renderer.echo(key, renderer.line, buffer));
  if (key.kind == KeyKind::enter) {
    renderer.line.clear();
  }
  return shown;
}

/// Backspace, as the final wait takes it: the erase of the last kept character.
std::string erase(LineRenderer& renderer) {
  unsigned char buffer[TerminalScreenRenderer::kLongestControl];
  std::string shown(reinterpret_cast<const char*>(buffer), renderer.erase(renderer.line, buffer));
  renderer.line.erase();
  return shown;
}

std::string clear(TerminalScreenRenderer& renderer) {
  unsigned char buffer[TerminalScreenRenderer::kLongestControl];
  return {reinterpret_cast<const char*>(buffer), renderer.clear(buffer)};
}

LineRenderer terminalRenderer(int width) {
  LineRenderer renderer;
  renderer.setUp(displayTableOf(CharacterSet::utf8), true, width);
  return renderer;
}

LineRenderer standardOutputRenderer() {
  LineRenderer renderer;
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

TEST(TerminalScreenRendererOnTerminal, AnyPassesLeaveTheTerminalAsThePcWouldBe) {
  std::mt19937 random(852);
  for (int width : {1, 2, 5, 80}) {
    for (bool crlfForNewline : {true, false}) {
      LineRenderer renderer = terminalRenderer(width);
      TerminalEmulator terminal(width, kRows, crlfForNewline);
      PcDisplay pc(width, kRows);
      for (int pass = 0; pass < 300; ++pass) {
        std::string bytes = randomPass(random);
        pc.show(bytes);
        terminal.feed(render(renderer, bytes));
        ASSERT_EQ(unexpected(terminal), "") << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.grid().rows, pc.rows) << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.cursorRow(), pc.row) << "width " << width << " pass " << pass;
        ASSERT_EQ(terminal.cursorColumn(), pc.column) << "width " << width << " pass " << pass;
        ASSERT_FALSE(terminal.waitingToWrap());
        ASSERT_EQ(renderer.column(), pc.column);
      }
    }
  }
}

TEST(TerminalScreenRendererOnTerminal, WritesTheMovesThatKeepThePcsRules) {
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
    LineRenderer renderer = terminalRenderer(4);
    EXPECT_EQ(render(renderer, c.input), c.expected) << c.input;
  }
  LineRenderer renderer = terminalRenderer(4);
  EXPECT_EQ(render(renderer, std::string("\0\x7f\x82", 3)), " ⌂é");
}

TEST(TerminalScreenRendererOnTerminal, ClearsAndHomesTheCursor) {
  LineRenderer renderer = terminalRenderer(80);
  render(renderer, "abc");
  EXPECT_EQ(clear(renderer), "\x1b[H\x1b[2J");
  EXPECT_EQ(renderer.column(), 0);
}

TEST(TerminalScreenRendererOnTerminal, ShowsThePassInTheTerminalsCharacterSet) {
  LineRenderer renderer;
  renderer.setUp(displayTableOf(CharacterSet::latin2), true, 80);
  EXPECT_EQ(render(renderer, "\x82\xa0\xb0\x1b"), "\xe9\xe1??");
  EXPECT_EQ(renderer.column(), 4);
}

TEST(TerminalScreenRendererOnTerminal, PassOfTheLongestBytesFitsTheRoomGiven) {
  // 128 three-byte characters, each in the rightmost column of a 1-column screen.
  LineRenderer renderer = terminalRenderer(1);
  std::string pass(128, '\xb0');
  unsigned char buffer[TerminalScreenRenderer::kPassCapacity];
  std::size_t consumed = 0;
  std::size_t length = renderer.render(reinterpret_cast<const unsigned char*>(pass.data()),
                                       pass.size(), buffer, sizeof buffer, consumed);
  EXPECT_EQ(consumed, 128u);
  EXPECT_EQ(length, 128u * 5);

  // With less room it renders what fits and goes on from there on the next call.
  LineRenderer piecewise = terminalRenderer(3);
  LineRenderer whole = terminalRenderer(3);
  std::string text = "\xb0\xb0x\nab\xb0\r\n\xb0";
  std::string expected = render(whole, text);
  std::string got;
  std::size_t done = 0;
  while (done < text.size()) {
    unsigned char small[TerminalScreenRenderer::kLongestByte + 2];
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

TEST(TerminalScreenRendererOnTerminal, EchoAndEraseKeepTheCursorOnTheRightCell) {
  LineRenderer renderer = terminalRenderer(4);
  TerminalEmulator terminal(4, kRows, true);
  terminal.feed(render(renderer, "ab"));
  terminal.feed(echo(renderer, characterKey("c")));
  terminal.feed(echo(renderer, characterKey("d")));  // the last column: on to the next row
  terminal.feed(echo(renderer, characterKey("\xc3\xa9")));
  EXPECT_EQ(terminal.grid().rows[0], U"abcd");
  EXPECT_EQ(terminal.grid().rows[1], U"é   ");
  EXPECT_EQ(renderer.column(), 1);

  EXPECT_EQ(erase(renderer), "\b \b");
  terminal.feed("\b \b");
  EXPECT_EQ(terminal.grid().rows[1], U"    ");
  EXPECT_EQ(terminal.cursorColumn(), 0);

  // The "d" had wrapped the cursor: erasing it goes back up to its cell.
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.grid().rows[0], U"abc ");
  EXPECT_EQ(terminal.cursorRow(), 0);
  EXPECT_EQ(terminal.cursorColumn(), 3);
  EXPECT_FALSE(terminal.waitingToWrap());
  EXPECT_EQ(renderer.column(), 3);

  terminal.feed(echo(renderer, characterKey("x")));
  EXPECT_EQ(terminal.grid().rows[0], U"abcx");
  EXPECT_EQ(terminal.cursorRow(), 1);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  terminal.feed(erase(renderer));
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.grid().rows[0], U"ab  ");
  EXPECT_EQ(terminal.cursorColumn(), 2);

  terminal.feed(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}));
  EXPECT_EQ(terminal.cursorRow(), 1);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(renderer.column(), 0);
  EXPECT_EQ(echo(renderer, Key{KeyKind::ignored, 0, {0, 0, 0, 0}}), "");
  EXPECT_EQ(unexpected(terminal), "");
}

TEST(TerminalScreenRendererOnTerminal, WideCharactersAreEchoedAndErasedWhole) {
  const std::string wide = "\xe6\x97\xa5";  // 日, two columns
  LineRenderer renderer = terminalRenderer(5);
  TerminalEmulator terminal(5, kRows, true);
  terminal.feed(echo(renderer, characterKey("a")));
  terminal.feed(echo(renderer, characterKey(wide, 2)));
  EXPECT_EQ(terminal.grid().rows[0], U"a日日  ");
  EXPECT_EQ(renderer.column(), 3);
  EXPECT_EQ(erase(renderer), "\b\b  \b\b");
  terminal.feed("\b\b  \b\b");
  EXPECT_EQ(terminal.grid().rows[0], U"a    ");
  EXPECT_EQ(terminal.cursorColumn(), 1);

  // Ending at the edge: the cursor wraps, and erasing goes back up for it.
  terminal.feed(echo(renderer, characterKey("b")));
  terminal.feed(echo(renderer, characterKey("c")));
  terminal.feed(echo(renderer, characterKey(wide, 2)));
  EXPECT_EQ(terminal.grid().rows[0], U"abc日日");
  EXPECT_EQ(terminal.cursorRow(), 1);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.grid().rows[0], U"abc  ");
  EXPECT_EQ(terminal.cursorRow(), 0);
  EXPECT_EQ(terminal.cursorColumn(), 3);
  EXPECT_EQ(renderer.column(), 3);

  // Not fitting into the last column: it begins the next row, and erasing it
  // puts the cursor back into that last column.
  terminal.feed(echo(renderer, characterKey("d")));
  std::string moved = echo(renderer, characterKey(wide, 2));
  EXPECT_EQ(moved.substr(0, 2), "\r\n");
  terminal.feed(moved);
  EXPECT_EQ(terminal.grid().rows[0], U"abcd ");
  EXPECT_EQ(terminal.grid().rows[1], U"日日   ");
  EXPECT_EQ(renderer.column(), 2);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.grid().rows[1], U"     ");
  EXPECT_EQ(terminal.cursorRow(), 0);
  EXPECT_EQ(terminal.cursorColumn(), 4);
  EXPECT_EQ(renderer.column(), 4);
  terminal.feed(erase(renderer));
  EXPECT_EQ(terminal.grid().rows[0], U"abc  ");
  EXPECT_EQ(terminal.cursorColumn(), 3);
  EXPECT_EQ(unexpected(terminal), "");
}

// After a resize the new width holds for all that follows: the wrap, the empty row after a line
// as wide as the screen, and the echo's wrap. A cursor past the new edge stands in the last column.
TEST(TerminalScreenRendererOnTerminal, AResizeTakesTheNewWidthForAllThatFollows) {
  LineRenderer renderer = terminalRenderer(8);
  EXPECT_EQ(render(renderer, "abcd\r\nabcdef"), "abcd\r\nabcdef");
  renderer.resize(4);
  EXPECT_EQ(renderer.column(), 3);
  EXPECT_EQ(render(renderer, "\r\nabcd\r\nabcdef\r\n"), "\r\nabcd\r\n\r\nabcd\r\nef\r\n");
  EXPECT_EQ(echo(renderer, characterKey("w")), "w");
  EXPECT_EQ(echo(renderer, characterKey("x")), "x");
  EXPECT_EQ(echo(renderer, characterKey("y")), "y");
  EXPECT_EQ(echo(renderer, characterKey("z")), "z\r\n");
  EXPECT_EQ(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}), "\r\n");
  renderer.resize(6);
  EXPECT_EQ(echo(renderer, characterKey("\xe6\x97\xa5", 2)), "\xe6\x97\xa5");
  EXPECT_EQ(echo(renderer, characterKey("a")), "a");
  EXPECT_EQ(renderer.column(), 3);
  renderer.resize(0);  // a terminal that does not say: 80 columns
  EXPECT_EQ(render(renderer, std::string(77, 'x')), std::string(77, 'x') + "\r\n");
}

// After a resize, where the terminal shows what was echoed cannot be known: it may have rewrapped
// the rows to the new width, or cut them. The next echo or erase shows the typed line afresh from
// the next row, at the new width, and erasing goes on from there.
TEST(TerminalScreenRendererOnTerminal, AfterAResizeTheTypedLineIsShownAfresh) {
  for (bool rewrap : {true, false}) {
    SCOPED_TRACE(rewrap ? "rewrapping" : "cutting");
    LineRenderer renderer = terminalRenderer(10);
    TerminalEmulator terminal(10, 12, true);
    for (char c : std::string("abcdefghijklm")) {
      terminal.feed(echo(renderer, characterKey(std::string(1, c))));
    }
    renderer.resize(4);
    terminal.resize(4, 12, rewrap);
    EXPECT_EQ(echo(renderer, Key{KeyKind::ignored, 0, {0, 0, 0, 0}}), "") << "no key, no echo";
    std::string afresh = erase(renderer);  // the "m"
    EXPECT_EQ(afresh, "\r\nabcd\r\nefgh\r\nijkl\r\n");
    terminal.feed(afresh);
    terminal.feed(echo(renderer, characterKey("x")));
    int row = terminal.cursorRow();
    ASSERT_GE(row, 3);
    EXPECT_EQ(terminal.row(row - 3) + "|" + terminal.row(row - 2) + "|" + terminal.row(row - 1) +
                  "|" + terminal.row(row),
              "abcd|efgh|ijkl|x");
    EXPECT_EQ(terminal.cursorColumn(), 1);
    terminal.feed(erase(renderer));
    terminal.feed(erase(renderer));
    EXPECT_EQ(terminal.row(row - 1), "ijk");
    EXPECT_EQ(terminal.row(row), "");
    EXPECT_EQ(terminal.cursorRow(), row - 1);
    EXPECT_EQ(terminal.cursorColumn(), 3);
    EXPECT_EQ(unexpected(terminal), "");
  }
  // A wide character is laid out anew too. A resize back to the same width shows the line afresh
  // as well: a terminal that cuts its rows keeps its cursor where a narrower window put it.
  LineRenderer renderer = terminalRenderer(5);
  echo(renderer, characterKey("a"));
  echo(renderer, characterKey("\xe6\x97\xa5", 2));
  renderer.resize(5);
  EXPECT_EQ(echo(renderer, characterKey("b")),
            "\r\na\xe6\x97\xa5"
            "b");
  renderer.resize(2);
  EXPECT_EQ(echo(renderer, characterKey("c")), "\r\na\r\n\xe6\x97\xa5\r\nbc\r\n");
  EXPECT_EQ(renderer.column(), 0);
  EXPECT_EQ(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}), "\r\n");
}

// A character of no columns is written right after the one it joins and moves no cursor; when
// that one filled its row, both are written again in its cell. Erasing takes them together.
TEST(TerminalScreenRendererOnTerminal, CharactersOfNoColumnsJoinTheCharacterBefore) {
  const std::string acute = "\xcc\x81";  // a combining acute accent
  const std::string wide = "\xe6\x97\xa5";
  LineRenderer renderer = terminalRenderer(4);
  EXPECT_EQ(echo(renderer, characterKey(acute, 0)), "") << "nothing to join";
  EXPECT_EQ(echo(renderer, characterKey("e")), "e");
  EXPECT_EQ(echo(renderer, characterKey(acute, 0)), acute);
  EXPECT_EQ(echo(renderer, characterKey("\xe2\x80\x8b", 0)), "\xe2\x80\x8b");
  EXPECT_EQ(renderer.column(), 1);
  EXPECT_EQ(erase(renderer), "\b \b");
  EXPECT_EQ(renderer.column(), 0);

  // The last column: the cursor went on, so the character is shown again with its marks.
  render(renderer, "abc");
  EXPECT_EQ(echo(renderer, characterKey("d")), "d\r\n");
  EXPECT_EQ(echo(renderer, characterKey(acute, 0)), "\x1b[A\x1b[4Gd" + acute + "\r\n");
  EXPECT_EQ(echo(renderer, characterKey(acute, 0)), "\x1b[A\x1b[4Gd" + acute + acute + "\r\n");
  EXPECT_EQ(renderer.column(), 0);
  EXPECT_EQ(erase(renderer), "\x1b[A\x1b[4G \x1b[4G");
  EXPECT_EQ(renderer.column(), 3);

  // A wide one that fills the row, in its two cells.
  LineRenderer wider = terminalRenderer(4);
  render(wider, "ab");
  EXPECT_EQ(echo(wider, characterKey(wide, 2)), wide + "\r\n");
  EXPECT_EQ(echo(wider, characterKey(acute, 0)), "\x1b[A\x1b[3G" + wide + acute + "\r\n");

  // After an erase, a mark joins the character now last, right after it.
  LineRenderer erased = terminalRenderer(10);
  echo(erased, characterKey("a"));
  echo(erased, characterKey("b"));
  erase(erased);
  EXPECT_EQ(echo(erased, characterKey(acute, 0)), acute);
  EXPECT_EQ(echo(erased, Key{KeyKind::enter, 0, {0, 0, 0, 0}}), "\r\n");
  EXPECT_EQ(echo(erased, characterKey(acute, 0)), "") << "nothing to join after Enter";
}

// The parts of an emoji sequence joined by zero-width joiners: a terminal may show them as one
// character of two columns, or as their parts. Each part after a joiner is erased at the columns
// where it would stand, by their number; the first part by moving back over it. Either way,
// erasing never reaches the "a" typed before the sequence.
TEST(TerminalScreenRendererOnTerminal, PartsOfAJoinedSequenceAreErasedByTheirColumns) {
  const std::string joiner = "\xe2\x80\x8d";
  const std::string man = "\xf0\x9f\x91\xa8";
  const std::string woman = "\xf0\x9f\x91\xa9";
  const std::string girl = "\xf0\x9f\x91\xa7";
  LineRenderer renderer = terminalRenderer(20);
  std::string shown;
  for (const Key& key : {characterKey("a"), characterKey(man, 2), characterKey(joiner, 0),
                         characterKey(woman, 2), characterKey(joiner, 0), characterKey(girl, 2)}) {
    shown += echo(renderer, key);
  }
  EXPECT_EQ(shown, "a" + man + joiner + woman + joiner + girl);
  EXPECT_EQ(renderer.column(), 7);
  EXPECT_EQ(erase(renderer), "\x1b[6G  \x1b[6G");
  EXPECT_EQ(erase(renderer), "\x1b[4G  \x1b[4G");
  EXPECT_EQ(erase(renderer), "\b\b  \b\b");
  EXPECT_EQ(erase(renderer), "\b \b");
  EXPECT_EQ(renderer.column(), 0);
}

TEST(TerminalScreenRendererOnStandardOutput, TranslatesCharactersAndPassesTheMovesAsTheyAre) {
  LineRenderer renderer = standardOutputRenderer();
  EXPECT_EQ(render(renderer, std::string("\x82\x1b\0\x7f\b\r\n\a", 8)), "é← ⌂\b\r\n\a");
  // No wrapping: a line longer than any screen stays one line.
  std::string longLine(200, 'a');
  EXPECT_EQ(render(renderer, longLine + "\r\n"), longLine + "\r\n");
}

TEST(TerminalScreenRendererOnStandardOutput, WritesNoCursorControl) {
  LineRenderer renderer = standardOutputRenderer();
  EXPECT_EQ(clear(renderer), "");
  EXPECT_EQ(echo(renderer, characterKey("x")), "");
  EXPECT_EQ(echo(renderer, Key{KeyKind::enter, 0, {0, 0, 0, 0}}), "");
  EXPECT_EQ(erase(renderer), "");
}

// Standard output is no terminal: no byte can act on one there. In code page 852, the PC's own
// set, every byte is written as itself, control bytes included; a set that lacks a byte's
// character writes "?", as on a terminal, where a code page 852 control byte would act.
TEST(TerminalScreenRendererOnStandardOutput, CodePage852WritesEveryByteAsItself) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    every += static_cast<char>(byte);
  }
  LineRenderer codePage852;
  codePage852.setUp(displayTableOf(CharacterSet::codePage852), false, 80);
  EXPECT_EQ(render(codePage852, every), every);
  LineRenderer latin2;
  latin2.setUp(displayTableOf(CharacterSet::latin2), false, 80);
  EXPECT_EQ(render(latin2, "a\tb\x82\xc4"), "a?b\xe9?");
  LineRenderer onTerminal;
  onTerminal.setUp(displayTableOf(CharacterSet::codePage852), true, 80);
  EXPECT_EQ(render(onTerminal, "a\tb\x82\x1b"), "a?b\x82?");
}
