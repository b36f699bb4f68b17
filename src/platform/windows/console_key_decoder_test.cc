/*
 * Feeds made-up key events to a ConsoleKeyDecoder and compares the keys that come out, written as
 * a short string, with the expected ones. The decoder is drained after each event, so the string
 * shows order and repeats, and an event that gives no key adds nothing. One test runs a table of
 * cases; the other checks that a reset leaves nothing behind.
 */
#include "platform/windows/console_key_decoder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

/// A key written short: a character as its UTF-16 units, "<" for ignored,
/// "B" for backspace, "E" for enter.
std::wstring describe(const Key& key) {
  switch (key.kind) {
    case KeyKind::character: {
      std::wstring units;
      // Low byte first: the bytes 0x51 0x01 give U+0151. A lone last byte is skipped.
      for (std::size_t i = 0; i + 1 < key.length; i += 2) {
        units += static_cast<wchar_t>(key.bytes[i] | (key.bytes[i + 1] << 8));
      }
      return units;
    }
    case KeyKind::ignored:
      return L"<";
    case KeyKind::backspace:
      return L"B";
    case KeyKind::enter:
      return L"E";
    case KeyKind::endOfInput:
      return L"$";
  }
  return L"?";
}

/// All keys that the events give, in order.
std::wstring keysOf(ConsoleKeyDecoder& decoder, const std::vector<KeyEvent>& events) {
  std::wstring keys;
  for (const KeyEvent& event : events) {
    decoder.take(event);
    Key key;
    // One event may give no key, as the release of a letter does, or several, as a held key does;
    // all are taken before the next event.
    while (decoder.next(key)) {
      keys += describe(key);
    }
  }
  return keys;
}

KeyEvent press(WORD virtualKey, wchar_t character, WORD repeatCount = 1) {
  return {true, virtualKey, character, repeatCount};
}

// In the cases below a release gives no key, except that of Alt when it carries a character.
KeyEvent release(WORD virtualKey, wchar_t character) {
  return {false, virtualKey, character, 1};
}

}  // namespace

TEST(ConsoleKeyDecoder, TellsCharactersEditingKeysAndKeysWithoutACharacterApart) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> events;
    std::wstring keys;
  };
  const Case cases[] = {
      {"a letter, pressed and released", {press('A', L'a'), release('A', L'a')}, L"a"},
      {"accented letters",
       {press(VK_OEM_1, L'\u00e9'), press(VK_OEM_4, L'\u0151')},
       L"\u00e9\u0151"},
      {"Enter, and Ctrl-Enter's line feed",
       {press(VK_RETURN, L'\r'), press(VK_RETURN, L'\n')},
       L"EE"},
      {"Backspace, and Ctrl-Backspace's DEL", {press(VK_BACK, L'\b'), press(VK_BACK, 0x7F)}, L"BB"},
      {"cursor, function and shift keys",
       {press(VK_LEFT, 0), press(VK_F1, 0), press(VK_SHIFT, 0), press(VK_DELETE, 0)},
       L"<<<<"},
      {"control characters: Ctrl-Z, Ctrl-C, Escape, Tab",
       {press('Z', 0x1A), press('C', 0x03), press(VK_ESCAPE, 0x1B), press(VK_TAB, L'\t')},
       L"<<<<"},
      {"a held key repeats", {press('X', L'x', 3), press(VK_BACK, L'\b', 2)}, L"xxxBB"},
      {"a repeat count of 0 counts once", {press('X', L'x', 0)}, L"x"},
      {"a character beyond the first plane, in two events",
       {press(VK_PACKET, 0xD83D), press(VK_PACKET, 0xDE00)},
       L"\xd83d\xde00"},
      {"a second half alone", {press(VK_PACKET, 0xDE00)}, L"<"},
      {"a first half that another key breaks off",
       {press(VK_PACKET, 0xD83D), press('A', L'a')},
       L"a"},
      {"a character typed with Alt on the numeric pad",
       {press(VK_MENU, 0), press(VK_NUMPAD1, 0), release(VK_NUMPAD1, 0),
        release(VK_MENU, L'\u00e1')},
       L"<<\u00e1"},
      {"Alt released without a character", {release(VK_MENU, 0)}, L""},
  };
  for (const Case& c : cases) {
    // A new decoder for each case, so that half a character or repeats left by one cannot reach
    // the next.
    ConsoleKeyDecoder decoder;
    EXPECT_EQ(keysOf(decoder, c.events), c.keys) << c.what;
  }
}

TEST(ConsoleKeyDecoder, ResetDropsTheRepeatsAndTheHalfCharacterLeft) {
  ConsoleKeyDecoder decoder;
  decoder.take(press('X', L'x', 5));
  Key key;
  // Takes one of the five repeats, so four are still due when the reset comes.
  ASSERT_TRUE(decoder.next(key));
  decoder.reset();
  EXPECT_FALSE(decoder.next(key));

  decoder.take(press(VK_PACKET, 0xD83D));
  decoder.reset();
  // Had the first half survived, the two would join into one character; "<" shows that the second
  // half arrived alone.
  EXPECT_EQ(keysOf(decoder, {press(VK_PACKET, 0xDE00)}), L"<");
}
