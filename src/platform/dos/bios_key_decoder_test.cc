#include "platform/dos/bios_key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

TEST(KeyFromBios, TellsCharactersEditingKeysAndKeysWithoutACharacterApart) {
  struct Case {
    std::uint16_t word;  ///< scan code above, character below
    std::string expected;
  };
  const Case cases[] = {
      {0x1E61, "a"},    {0x1E41, "A"}, {0x3920, " "},  // the space bar: the first character
      {0x0E08, "B"},                                   // Backspace
      {0x1C0D, "E"},                                   // Enter
      {0xE00D, "E"},                                   // the keypad's Enter
      {0x1C0A, "<"},                                   // Ctrl-Enter: LF, no line end here
      {0x2E03, "<"},                                   // Ctrl-C
      {0x2C1A, "<"},                                   // Ctrl-Z
      {0x011B, "<"},                                   // Esc
      {0x0F09, "<"},                                   // Tab
      {0x3B00, "<"},                                   // F1
      {0x4800, "<"},                                   // Up on the keypad
      {0x48E0, "<"},                                   // the grey Up key
      {0x53E0, "<"},                                   // the grey Delete key
      {0x0000, "<"},                                   // the empty key that Ctrl-Break leaves
      {0x00E0, "\xE0"},  // Alt and 224 on the keypad: code page 852's Ó
      {0x0082, "\x82"},  // Alt and 130: é
      {0x0E7F, "\x7F"},  // Ctrl-Backspace: the house
      {0x00FF, "\xFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(keyFromBios(c.word)), c.expected) << std::hex << c.word;
  }
}
