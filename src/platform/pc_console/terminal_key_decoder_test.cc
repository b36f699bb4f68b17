#include "platform/pc_console/terminal_key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/key_description.h"

namespace {

/// Plays back a script of bytes and events. A timeout stands in the script
/// where the next byte takes longer than a sequence may; the source fails the
/// test if the decoder would wait for ever at such a point.
class ScriptedSource : public ByteSource {
 public:
  explicit ScriptedSource(std::deque<ByteRead> script) : script_(std::move(script)) {}

  ByteRead next(int timeoutMilliseconds) override {
    ++calls;
    if (script_.empty()) {
      return {ByteReadKind::ended, 0};
    }
    ByteRead read = script_.front();
    if (read.kind == ByteReadKind::timedOut && timeoutMilliseconds < 0) {
      // Waiting without a limit here means the key never comes: the next
      // byte is what the waiting would end with.
      script_.pop_front();
      return next(timeoutMilliseconds);
    }
    if (read.kind == ByteReadKind::timedOut) {
      EXPECT_LE(timeoutMilliseconds, 100);
    }
    script_.pop_front();
    return read;
  }

  int calls = 0;

 private:
  std::deque<ByteRead> script_;
};

ByteRead byteOf(unsigned char byte) {
  return {ByteReadKind::byte, byte};
}
const ByteRead kPause = {ByteReadKind::timedOut, 0};
const ByteRead kBreak = {ByteReadKind::interrupted, 0};
const ByteRead kEnd = {ByteReadKind::ended, 0};

std::deque<ByteRead> bytesOf(const std::string& text) {
  std::deque<ByteRead> script;
  for (char c : text) {
    script.push_back(byteOf(static_cast<unsigned char>(c)));
  }
  return script;
}

/// Decodes the whole script, up to and including the first end of input.
/// `typed`: the characters of a set of one byte each; null for UTF-8.
std::vector<std::string> decodeAll(std::deque<ByteRead> script,
                                   const TypedCharacters* typed = nullptr) {
  ScriptedSource source(std::move(script));
  TerminalKeyDecoder decoder(typed);
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) {
    keys.push_back(describe(decoder.next(source)));
    if (keys.back() == "$") {
      break;
    }
  }
  return keys;
}

using Keys = std::vector<std::string>;

}  // namespace

TEST(TerminalKeyDecoder, TellsCharactersEditingKeysAndControlBytesApart) {
  EXPECT_EQ(decodeAll(bytesOf("a Z~")), (Keys{"a", " ", "Z", "~", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\r\n")), (Keys{"E", "E", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\x7f\b")), (Keys{"B", "B", "$"}));
  // Ctrl-Z, Ctrl-\, Ctrl-S, Ctrl-A, NUL and TAB give nothing.
  EXPECT_EQ(decodeAll(bytesOf(std::string("\x1a\x1c\x13\x01\0\t", 6))),
            (Keys{"<", "<", "<", "<", "<", "<", "$"}));
}

TEST(TerminalKeyDecoder, SwallowsTheSequencesOfCursorAndFunctionKeysWhole) {
  struct Case {
    const char* bytes;
    const char* name;
  };
  const Case cases[] = {
      {"\x1b[A", "up"},
      {"\x1b[1;5C", "Ctrl-right"},
      {"\x1b[15~", "F5"},
      {"\x1b[3~", "delete"},
      {"\x1bOP", "F1"},
      {"\x1bOH", "home"},
      {"\x1b[[A", "F1 of the Linux console"},
      {"\x1bx", "Alt-x"},
      {"\x1b[200~", "paste start"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(bytesOf(std::string(c.bytes) + "q")), (Keys{"<", "q", "$"})) << c.name;
  }
  // Alt with a cursor key: ESC, then the key's own sequence.
  EXPECT_EQ(decodeAll(bytesOf("\x1b\x1b[Bq")), (Keys{"<", "<", "q", "$"}));
}

// What a terminal sends that no key is: a mouse report in the X10 form, which may hold any bytes,
// and the strings of its replies (OSC, DCS, APC, PM, SOS), to their terminator: ST (ESC \), BEL
// for an OSC, or CAN or SUB, which cancel any string.
TEST(TerminalKeyDecoder, MouseReportsAndTerminalRepliesAreIgnoredWhole) {
  struct Case {
    std::string bytes;
    const char* name;
  };
  const Case cases[] = {
      {"\x1b[M !!", "mouse report"},
      {"\x1b[M\xff\x80\x9b", "mouse report far right and down"},
      {"\x1b[Ma\r\x1b", "mouse report of letters, CR and ESC"},
      {"\x1b]11;rgb:0000/0000/0000\a", "colour reply ended by BEL"},
      {"\x1b]0;ab c\x1b\\", "title reply ended by ST"},
      {"\x1bP1$r0m\x1b\\", "DCS"},
      {"\x1b_Gi=1;OK\x1b\\", "APC"},
      {"\x1b^pm text\x1b\\", "PM"},
      {"\x1bXsos text\x1b\\", "SOS"},
      {"\x1bPab\x18", "DCS cancelled by CAN"},
      {"\x1b]ab\x1a", "OSC cancelled by SUB"},
      {"\x1b]a\x1b[A", "OSC ended by the next sequence"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(bytesOf(c.bytes + "q")), (Keys{"<", "q", "$"})) << c.name;
  }
  EXPECT_EQ(decodeAll({byteOf(0x1b), byteOf('['), byteOf('M'), byteOf(' '), kEnd}), (Keys{"$"}));
}

/// Bytes in pieces, with a pause longer than a lone ESC's between each two.
std::deque<ByteRead> piecesOf(std::initializer_list<std::string> pieces) {
  std::deque<ByteRead> script;
  for (const std::string& piece : pieces) {
    if (!script.empty()) {
      script.push_back(kPause);
    }
    for (char c : piece) {
      script.push_back(byteOf(static_cast<unsigned char>(c)));
    }
  }
  return script;
}

// The forms that terminals send besides the plainest: sequences in pieces far apart, strings
// that an Enter cuts short, mouse reports of UTF-8 fields (mode 1005), the C1 controls as U+0080
// to U+009F and, in an 8-bit set, as bytes, and Enter and Backspace as sequences (kitty, xterm
// with modifiers, the keypad in its application mode). Each is followed by "q".
TEST(TerminalKeyDecoder, DecodesWhatTerminalsSendInEveryForm) {
  struct Case {
    const char* name;
    std::deque<ByteRead> script;
    Keys expected;
    CharacterSet set = CharacterSet::utf8;
  };
  const Keys nothing = {"<", "q", "$"};
  const Case cases[] = {
      {"CSI in two pieces", piecesOf({"\x1b[", "1;5Cq"}), nothing},
      {"CSI in three pieces", piecesOf({"\x1b[", "1", ";5Cq"}), nothing},
      {"OSC in pieces", piecesOf({"\x1b]0;", "ti", "tle\aq"}), nothing},
      {"OSC's ST in pieces", piecesOf({"\x1b]0;title\x1b", "\\q"}), nothing},
      {"UTF-8 character in pieces", piecesOf({"\xe2", "\x82", "\xacq"}), {"€", "q", "$"}},
      {"mouse report in pieces", piecesOf({"\x1b[M", " ", "!!q"}), nothing},
      {"DCS cut short by Enter", bytesOf("\x1bPtext\rq"), {"<", "E", "q", "$"}},
      {"OSC cut short by Enter", piecesOf({"\x1b]", "text\nq"}), {"<", "E", "q", "$"}},
      {"APC cut short by Enter", bytesOf("\x1b_\rq"), {"<", "E", "q", "$"}},
      {"ESC and Enter", bytesOf("\x1b\rq"), {"<", "E", "q", "$"}},
      {"mouse report of UTF-8 fields", bytesOf("\x1b[M \xc2\xa0!q"), nothing},
      {"mouse report of UTF-8 fields only", bytesOf("\x1b[M\xc3\x80\xc2\x80\xdf\xbfq"), nothing},
      {"X10 field of a lead's value", bytesOf("\x1b[M \xc3!q"), nothing},
      {"X10 last field of a lead's value", bytesOf("\x1b[M !\xc3q"), nothing},
      {"CSI as U+009B",
       bytesOf("\xc2\x9b"
               "1;5Cq"),
       nothing},
      {"OSC as U+009D to U+009C",
       bytesOf("\xc2\x9d"
               "0;title\xc2\x9cq"),
       nothing},
      {"OSC as U+009D to BEL",
       bytesOf("\xc2\x9d"
               "0;t\aq"),
       nothing},
      {"OSC as U+009D to ESC \\",
       bytesOf("\xc2\x9d"
               "0;t\x1b\\q"),
       nothing},
      {"DCS as U+0090",
       bytesOf("\xc2\x90"
               "1$r0m\xc2\x9cq"),
       nothing},
      {"APC as U+009F holding é", bytesOf("\xc2\x9f\xc3\xa9\xc2\x9cq"), nothing},
      {"SS3 as U+008F", bytesOf("\xc2\x8fPq"), nothing},
      {"ST as U+009C alone", bytesOf("\xc2\x9cq"), nothing},
      {"CSI as the byte 0x9B",
       bytesOf("\x9b"
               "1;5Cq"),
       nothing, CharacterSet::latin2},
      {"OSC as the byte 0x9D",
       bytesOf("\x9d"
               "0;title\x9cq"),
       nothing, CharacterSet::latin2},
      {"DCS as the byte 0x90", bytesOf("\x90\xe9\x9cq"), nothing, CharacterSet::latin1},
      {"kitty's Enter", bytesOf("\x1b[13uq"), {"E", "q", "$"}},
      {"kitty's Shift-Enter", bytesOf("\x1b[13;2uq"), {"E", "q", "$"}},
      {"kitty's Enter pressed", bytesOf("\x1b[13;1:1uq"), {"E", "q", "$"}},
      {"kitty's Enter released", bytesOf("\x1b[13;1:3uq"), nothing},
      {"kitty's keypad Enter", bytesOf("\x1b[57414uq"), {"E", "q", "$"}},
      {"kitty's Enter as U+009B",
       bytesOf("\xc2\x9b"
               "13uq"),
       {"E", "q", "$"}},
      {"kitty's Enter in pieces", piecesOf({"\x1b[1", "3uq"}), {"E", "q", "$"}},
      {"kitty's Backspace", bytesOf("\x1b[127uq"), {"B", "q", "$"}},
      {"kitty's flags reply", bytesOf("\x1b[?13uq"), nothing},
      {"kitty's Escape", bytesOf("\x1b[27uq"), nothing},
      {"xterm's Ctrl-Enter", bytesOf("\x1b[27;5;13~q"), {"E", "q", "$"}},
      {"xterm's Ctrl-Backspace", bytesOf("\x1b[27;5;127~q"), {"B", "q", "$"}},
      {"xterm's Ctrl-a", bytesOf("\x1b[27;5;97~q"), nothing},
      {"keypad Enter", bytesOf("\x1bOMq"), {"E", "q", "$"}},
      {"Alt with é", bytesOf("\x1b\xc3\xa9q"), {"<", "<", "q", "$"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(c.script, typedCharactersOf(c.set)), c.expected) << c.name;
  }
}

TEST(TerminalKeyDecoder, LoneEscapeIsIgnoredWithoutWaitingForMore) {
  std::deque<ByteRead> script = {byteOf(0x1b), kPause, byteOf('a')};
  EXPECT_EQ(decodeAll(script), (Keys{"<", "a", "$"}));
  // Only a lone one: the rest of a sequence is waited for as long as it takes.
  script = {byteOf(0x1b), byteOf('['), byteOf('1'), kPause, byteOf('a'), byteOf('b')};
  EXPECT_EQ(decodeAll(script), (Keys{"<", "b", "$"}));
  script = {byteOf(0x1b), byteOf('O'), kPause, byteOf('a'), byteOf('b')};
  EXPECT_EQ(decodeAll(script), (Keys{"<", "b", "$"}));
}

TEST(TerminalKeyDecoder, ByteThatBreaksASequenceStartsTheNextKey) {
  EXPECT_EQ(decodeAll(bytesOf("\x1b[1\r")), (Keys{"<", "E", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\x1bO\x7f")), (Keys{"<", "B", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\xc3"
                              "a")),
            (Keys{"<", "a", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\xe2\x82\r")), (Keys{"<", "E", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("\xc3\xc3\xa9")), (Keys{"<", "\xc3\xa9", "$"}));
}

TEST(TerminalKeyDecoder, Utf8CharacterIsOneKey) {
  EXPECT_EQ(decodeAll(bytesOf("\xc3\xa9\xc5\x91")), (Keys{"é", "ő", "$"}));
  EXPECT_EQ(decodeAll(bytesOf("€😀")), (Keys{"€", "😀", "$"}));
  // Never a character: stray continuations, overlong forms, surrogates,
  // code points past U+10FFFF and leads that no character has.
  struct Case {
    const char* bytes;
    Keys expected;
  };
  const Case cases[] = {
      {"\x80", {"<", "$"}},
      {"\xc0\xaf", {"<", "<", "$"}},
      {"\xe0\x80\xaf", {"<", "<", "<", "$"}},
      {"\xed\xa0\x80", {"<", "<", "<", "$"}},
      {"\xf4\x90\x80\x80", {"<", "<", "<", "<", "$"}},
      {"\xf5", {"<", "$"}},
      {"\xff", {"<", "$"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeAll(bytesOf(c.bytes)), c.expected) << testing::PrintToString(c.bytes);
  }
  std::deque<ByteRead> script = {byteOf(0xc3), kPause, byteOf('a')};
  EXPECT_EQ(decodeAll(script), (Keys{"<", "a", "$"}));
}

TEST(TerminalKeyDecoder, EightBitSetTakesEachPrintableByteAsACharacter) {
  const TypedCharacters* latin2 = typedCharactersOf(CharacterSet::latin2);
  EXPECT_EQ(decodeAll(bytesOf("\xe9\xa0\xff"
                              "a"),
                      latin2),
            (Keys{"\xe9", "\xa0", "\xff", "a", "$"}));
  // 0x80 to 0x9F are control bytes there.
  EXPECT_EQ(decodeAll(bytesOf("\x85\x9b\x1b[A"), latin2), (Keys{"<", "<", "<", "$"}));
}

TEST(TerminalKeyDecoder, CodePage852TakesItsLettersBelow0xA0Too) {
  const TypedCharacters* codePage852 = typedCharactersOf(CharacterSet::codePage852);
  EXPECT_EQ(decodeAll(bytesOf("\x82\x85\x8b\x9b\xa0\xff"), codePage852),
            (Keys{"\x82", "\x85", "\x8b", "\x9b", "\xa0", "\xff", "$"}));
}

TEST(TerminalKeyDecoder, Utf8ControlCharactersAreIgnored) {
  // U+0080 to U+009F: those that open nothing are no key; U+009B opens a CSI sequence, which
  // "b" ends.
  EXPECT_EQ(decodeAll(bytesOf("a\xc2\x80\xc2\x85\xc2\x9b"
                              "b\xc2\x9c\xc2\xa0"
                              "c")),
            (Keys{"a", "<", "<", "<", "<", "\xc2\xa0", "c", "$"}));
}

TEST(TerminalKeyDecoder, CharactersTakeTheirColumnsWideOnesTwoAndMarksNone) {
  struct Case {
    std::string bytes;
    int columns;
  };
  const Case cases[] = {
      {"a", 1},
      {"\xc3\xa9", 1},          // é
      {"\xe2\x94\x80", 1},      // a box-drawing line
      {"\xe6\x97\xa5", 2},      // 日
      {"\xea\xb0\x80", 2},      // a Hangul syllable
      {"\xef\xbc\xa1", 2},      // a fullwidth A
      {"\xf0\x9f\x98\x80", 2},  // an emoji
      // Joined to the character before: a combining acute accent, a zero-width space, a
      // zero-width joiner, a right-to-left override, the emoji variation selector.
      {"\xcc\x81", 0},
      {"\xe2\x80\x8b", 0},
      {"\xe2\x80\x8d", 0},
      {"\xe2\x80\xae", 0},
      {"\xef\xb8\x8f", 0},
  };
  for (const Case& c : cases) {
    ScriptedSource source(bytesOf(c.bytes));
    TerminalKeyDecoder decoder;
    Key key = decoder.next(source);
    EXPECT_EQ(describe(key), c.bytes);
    EXPECT_EQ(key.columns, c.columns) << describe(key);
  }
}

// A sequence that the break interrupts goes on after it: "b" ends it.
TEST(TerminalKeyDecoder, BreakWakesTheWaitWithNoKey) {
  std::deque<ByteRead> script = {kBreak,      byteOf('a'), byteOf(0x1b),
                                 byteOf('['), kBreak,      byteOf('b')};
  EXPECT_EQ(decodeAll(script), (Keys{"<", "a", "<", "<", "$"}));
}

TEST(TerminalKeyDecoder, EndOfInputStaysTheEnd) {
  ScriptedSource source({byteOf('a'), kEnd, byteOf('b')});
  TerminalKeyDecoder decoder;
  EXPECT_EQ(describe(decoder.next(source)), "a");
  EXPECT_EQ(describe(decoder.next(source)), "$");
  int calls = source.calls;
  EXPECT_EQ(describe(decoder.next(source)), "$");
  EXPECT_EQ(describe(decoder.next(source)), "$");
  EXPECT_EQ(source.calls, calls) << "the keyboard is asked again after its end";

  // An end in the middle of a key ends the input at once.
  EXPECT_EQ(decodeAll({byteOf(0x1b), byteOf('['), kEnd, byteOf('a')}), (Keys{"$"}));
  EXPECT_EQ(decodeAll({byteOf(0xe2), kEnd, byteOf('a')}), (Keys{"$"}));
  EXPECT_EQ(decodeAll({byteOf(0x1b), kEnd, byteOf('a')}), (Keys{"$"}));
}
