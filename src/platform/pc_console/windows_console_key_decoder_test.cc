/*
 * Feeds hand-made key events to the decoder and compares the keys that come out with expected
 * ones. `press` and `release` build the events, `keysOf` takes them one by one and drains the
 * decoder after each, and `describe` turns every key into text, so that a whole sequence is
 * compared as one string. The table tests give each case a decoder of its own, so that no repeat
 * or half character passes from one case to the next. Where a string would not show enough, the
 * tests call `take` and `next` directly.
 */
#include "platform/pc_console/windows_console_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/control_bytes.h"

namespace {

/// A key written short: a character as its UTF-16 units, "<" for ignored,
/// "B" for backspace, "E" for enter.
std::u16string describe(const Key& key) {
  // The marks are ordinary characters too: a typed "B" would read the same as Backspace, so the
  // cases below type none of them.
  switch (key.kind) {
    case KeyKind::character: {
      std::u16string units;
      // Two bytes make one unit, low byte first: 0x51, 0x01 give 0x0151. The bound `i + 1` keeps
      // an odd last byte from being paired with one beyond the length.
      for (std::size_t i = 0; i + 1 < key.length; i += 2) {
        units += static_cast<char16_t>(key.bytes[i] | (key.bytes[i + 1] << 8));
      }
      return units;
    }
    case KeyKind::ignored:
      return u"<";
    case KeyKind::backspace:
      return u"B";
    case KeyKind::enter:
      return u"E";
    case KeyKind::endOfInput:
      return u"$";
  }
  return u"?";
}

/// All keys that the events give, in order.
std::u16string keysOf(WindowsConsoleKeyDecoder& decoder, const std::vector<KeyEvent>& events) {
  std::u16string keys;
  for (const KeyEvent& event : events) {
    decoder.take(event);
    Key key;
    // Drained before the next event is taken: a repeat count of 3 adds its text three times here,
    // and a first surrogate half adds nothing yet.
    while (decoder.next(key)) {
      keys += describe(key);
    }
  }
  return keys;
}

KeyEvent press(ConsoleKey key, char16_t character, std::uint16_t repeatCount = 1) {
  return {true, key, character, repeatCount};
}

KeyEvent release(ConsoleKey key, char16_t character) {
  return {false, key, character, 1};
}

constexpr ConsoleKey kOther = ConsoleKey::other;

}  // namespace

TEST(WindowsConsoleKeyDecoder, TellsCharactersEditingKeysAndKeysWithoutACharacterApart) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> events;
    std::u16string keys;
  };
  // The strings put no mark between keys, so a surrogate pair would read the same as one key or as
  // two; the columns test below checks that it is one. In the Alt case four events give three
  // keys: the two presses are ignored keys, the numeric pad key's release gives none, and Alt's
  // release brings the character.
  const Case cases[] = {
      {"a letter, pressed and released", {press(kOther, u'a'), release(kOther, u'a')}, u"a"},
      {"accented letters", {press(kOther, u'\u00e9'), press(kOther, u'\u0151')}, u"\u00e9\u0151"},
      {"Enter, and Ctrl-Enter's line feed",
       {press(ConsoleKey::enter, kCarriageReturn), press(ConsoleKey::enter, kLineFeed)},
       u"EE"},
      {"Backspace, and Ctrl-Backspace's DEL",
       {press(ConsoleKey::backspace, kBackspace), press(ConsoleKey::backspace, kDelete)},
       u"BB"},
      {"Enter and Backspace by their keys, whatever character they give",
       {press(ConsoleKey::enter, 0), press(ConsoleKey::backspace, u'x')},
       u"EB"},
      {"a line feed or a backspace from any other key is a control character",
       {press(kOther, kLineFeed), press(kOther, kBackspace)},
       u"<<"},
      {"a key that types no character: cursor, function and shift keys", {press(kOther, 0)}, u"<"},
      {"control characters: Ctrl-Z, Ctrl-C, Escape, Tab, a C1 control",
       {press(kOther, kControlZ), press(kOther, kControlC), press(kOther, kEscape),
        press(kOther, u'\t'), press(kOther, 0x9B)},
       u"<<<<<"},
      {"the first characters past the controls",
       {press(kOther, u' '), press(kOther, 0xA0)},
       u" \u00a0"},
      {"a held key repeats",
       {press(kOther, u'x', 3), press(ConsoleKey::backspace, kBackspace, 2)},
       u"xxxBB"},
      {"a repeat count of 0 counts once", {press(kOther, u'x', 0)}, u"x"},
      {"a held control character is ignored once", {press(kOther, kEscape, 4)}, u"<"},
      {"a character beyond the first plane, in two events",
       {press(kOther, 0xD83D), press(kOther, 0xDE00)},
       u"\xd83d\xde00"},
      {"a second half alone", {press(kOther, 0xDE00)}, u"<"},
      {"a first half that another key breaks off",
       {press(kOther, 0xD83D), press(kOther, u'a')},
       u"a"},
      {"a character typed with Alt on the numeric pad",
       {press(ConsoleKey::alt, 0), press(kOther, 0), release(kOther, 0),
        release(ConsoleKey::alt, u'\u00e1')},
       u"<<\u00e1"},
      {"Alt released without a character", {release(ConsoleKey::alt, 0)}, u""},
      {"another key released with a character", {release(kOther, u'a')}, u""},
  };
  for (const Case& c : cases) {
    WindowsConsoleKeyDecoder decoder;
    EXPECT_EQ(keysOf(decoder, c.events), c.keys) << c.what;
  }
}

TEST(WindowsConsoleKeyDecoder, ResetDropsTheRepeatsAndTheHalfCharacterLeft) {
  WindowsConsoleKeyDecoder decoder;
  // Five repeats with one taken leave four, so only the reset can make the next call return false.
  decoder.take(press(kOther, u'x', 5));
  Key key;
  ASSERT_TRUE(decoder.next(key));
  decoder.reset();
  EXPECT_FALSE(decoder.next(key));

  // Had the first half outlived the reset, the second would complete a character instead of giving
  // an ignored key.
  decoder.take(press(kOther, 0xD83D));
  decoder.reset();
  EXPECT_EQ(keysOf(decoder, {press(kOther, 0xDE00)}), u"<");
}

TEST(WindowsConsoleKeyDecoder, GivesEachCharacterTheColumnsThatTerminalsGiveIt) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> events;
    int columns;
  };
  // The last two cases share the second unit 0xDC00 and differ in the first: 0xD840 makes U+20000,
  // two columns wide, and 0xD835 makes U+1D400, one column wide. The width thus has to come from
  // the whole character.
  const Case cases[] = {
      {"a letter", {press(kOther, u'a')}, 1},
      {"an accented letter", {press(kOther, u'\u0151')}, 1},
      {"a CJK letter, one unit", {press(kOther, u'\u4e2d')}, 2},
      {"a full-width letter", {press(kOther, u'\uff21')}, 2},
      {"an emoji, two surrogate units", {press(kOther, 0xD83D), press(kOther, 0xDE00)}, 2},
      {"a CJK letter beyond the first plane", {press(kOther, 0xD840), press(kOther, 0xDC00)}, 2},
      {"a narrow letter beyond the first plane (mathematical bold A)",
       {press(kOther, 0xD835), press(kOther, 0xDC00)},
       1},
  };
  for (const Case& c : cases) {
    WindowsConsoleKeyDecoder decoder;
    for (const KeyEvent& event : c.events) {
      decoder.take(event);
    }
    Key key;
    // Stops the test when there is no key, since `key` would then be read without having been set.
    ASSERT_TRUE(decoder.next(key)) << c.what;
    EXPECT_EQ(key.kind, KeyKind::character) << c.what;
    EXPECT_EQ(key.columns, c.columns) << c.what;
    // A second key here would mean that a surrogate pair was split.
    EXPECT_FALSE(decoder.next(key)) << c.what;
  }
}
