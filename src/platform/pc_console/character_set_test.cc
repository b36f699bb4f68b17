/*
 * Checks the codeset name lookup, the display tables and the typed-byte tables. For bytes 0x80 to
 * 0xFF, the UTF-8, Latin-2 and Latin-1 tables are compared with the system's iconv, so an error in
 * the hand-written tables cannot hide in a copied expectation. The lower half and the other two
 * sets are checked against values written out here. A last test runs through all sets and bytes to
 * make sure that no control byte reaches the terminal.
 */
#include "platform/pc_console/character_set.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

#include "support/emulator.h"

namespace {

/// What iconv_open gives when it cannot convert.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

// Takes just the `length` bytes in use, so the zero padding of an entry never gets into a
// comparison.
std::string shown(const DisplayTable& table, int byte) {
  const DisplayBytes& entry = table.entries[byte];
  return {reinterpret_cast<const char*>(entry.bytes), entry.length};
}

/// `byte` converted by the system's iconv from IBM852 to `target`; empty when
/// the target set lacks the character.
std::string converted(const char* target, int byte) {
  // iconv_open takes the target first and the source second.
  iconv_t converter = iconv_open(target, "IBM852");
  EXPECT_NE(converter, kNoConverter) << target;
  char in = static_cast<char>(byte);
  char out[8];
  char* inPointer = &in;
  char* outPointer = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // iconv reports a character that it cannot convert as an error, which becomes the empty string;
  // the callers for 8-bit sets read that as "?".
  if (result == static_cast<size_t>(-1)) {
    return "";
  }
  // iconv lowers `outLeft` by what it writes: a character of 3 bytes leaves 5 of the 8, and 8 - 5
  // gives the string's length.
  return {out, sizeof out - outLeft};
}

std::optional<CharacterSet> ofCodeset(const char* name) {
  return builtInCharacterSetOf(name, std::strlen(name));
}

}  // namespace

TEST(BuiltInCharacterSetOf, MatchesNamesLoosely) {
  struct Case {
    const char* name;
    std::optional<CharacterSet> expected;
  };
  // The near misses matter as much as the matches: "ISO-8859-15" begins with the whole name of
  // Latin-1, and "utf" is the beginning of "utf8", so a comparison by prefix would fail here.
  const Case cases[] = {
      {"UTF-8", CharacterSet::utf8},
      {"utf8", CharacterSet::utf8},
      {"Utf_8", CharacterSet::utf8},
      {"ISO-8859-2", CharacterSet::latin2},
      {"iso88592", CharacterSet::latin2},
      {"latin2", CharacterSet::latin2},
      {"ISO_8859-2", CharacterSet::latin2},
      {"ISO-8859-1", CharacterSet::latin1},
      {"iso88591", CharacterSet::latin1},
      {"LATIN1", CharacterSet::latin1},
      {"CP852", CharacterSet::codePage852},
      {"IBM852", CharacterSet::codePage852},
      {"852", CharacterSet::codePage852},
      {"ANSI_X3.4-1968", CharacterSet::utf8},
      {"ASCII", CharacterSet::utf8},
      {"US-ASCII", CharacterSet::utf8},
      {"", CharacterSet::utf8},
      {"KOI8-R", std::nullopt},
      {"ISO-8859-15", std::nullopt},
      {"EUC-JP", std::nullopt},
      {"utf", std::nullopt},
      {"a-codeset-name-far-longer-than-any-real-one", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ofCodeset(c.name), c.expected) << '"' << c.name << '"';
  }
}

TEST(LooseCodesetName, DropsCaseDashesAndUnderscores) {
  LooseCodesetName loose;
  ASSERT_TRUE(looseCodesetName("ISO_8859-15", 11, loose));
  EXPECT_EQ(std::string(loose.text, loose.length), "iso885915");
  // Of the 43 characters 8 are dashes; the 35 that remain are more than the 31 that `text` holds.
  EXPECT_FALSE(looseCodesetName("a-codeset-name-far-longer-than-any-real-one", 43, loose));
}

TEST(DisplayTable, Utf8ShowsEveryUpperByteAsTheSystemsConverterDoes) {
  // An emulated run may lack the converter modules of the target system; the test is then skipped,
  // as there is nothing to compare with.
  if (kUnderEmulator && !systemConverts("UTF-8", "IBM852")) {
    GTEST_SKIP() << kNoTargetConverters;
  }
  const DisplayTable& table = displayTableOf(CharacterSet::utf8);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(shown(table, byte), converted("UTF-8", byte)) << "byte 0x" << std::hex << byte;
  }
}

// Here the expected glyphs are spelled out as literals, one to three bytes long. Byte 0x00 is a
// blank, so it comes out as an ordinary space.
TEST(DisplayTable, Utf8ShowsControlBytesAsThePcsGlyphs) {
  const DisplayTable& table = displayTableOf(CharacterSet::utf8);
  EXPECT_EQ(shown(table, 0x00), " ");
  EXPECT_EQ(shown(table, 0x01), "☺");
  EXPECT_EQ(shown(table, 0x1B), "←");
  EXPECT_EQ(shown(table, 0x1F), "▼");
  EXPECT_EQ(shown(table, 0x7F), "⌂");
  EXPECT_EQ(shown(table, 'A'), "A");
}

TEST(DisplayTable, EightBitSetsShowWhatTheyHaveAndAQuestionMarkForTheRest) {
  if (kUnderEmulator && !systemConverts("UTF-8", "IBM852")) {
    GTEST_SKIP() << kNoTargetConverters;
  }
  struct Case {
    CharacterSet set;
    const char* iconvName;
  };
  const Case cases[] = {{CharacterSet::latin2, "ISO-8859-2"}, {CharacterSet::latin1, "ISO-8859-1"}};
  for (const Case& c : cases) {
    const DisplayTable& table = displayTableOf(c.set);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      std::string expected = converted(c.iconvName, byte);
      // The table has "?" exactly where iconv finds no character in the target set.
      EXPECT_EQ(shown(table, byte), expected.empty() ? "?" : expected)
          << c.iconvName << " byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(shown(table, 0x20), " ");
    // The arrow and the house are in neither set. Byte 0x00 differs from them because its
    // character is the space, which is ASCII.
    EXPECT_EQ(shown(table, 0x1B), "?") << c.iconvName;
    EXPECT_EQ(shown(table, 0x7F), "?") << c.iconvName;
    EXPECT_EQ(shown(table, 0x00), " ") << c.iconvName;
  }
  // Every Hungarian letter, small and capital, is there in Latin-2.
  const DisplayTable& latin2 = displayTableOf(CharacterSet::latin2);
  // The bytes are those of code page 852: 0x82 is é, which Latin-2 has at 0xE9.
  for (int byte : {0xA0, 0x82, 0xA1, 0xA2, 0x94, 0x8B, 0xA3, 0x81, 0xFB, 0xB5, 0x90, 0xD6, 0xE0,
                   0x99, 0x8A, 0xE9, 0x9A, 0xEB}) {
    EXPECT_NE(shown(latin2, byte), "?") << "byte 0x" << std::hex << byte;
  }
}

TEST(DisplayTable, CodePage852ShowsItsOwnBytesThemselves) {
  const DisplayTable& table = displayTableOf(CharacterSet::codePage852);
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    // 0x7F is the one byte of this range that must not stand for itself, since a terminal takes it
    // as DEL; it is checked below.
    if (byte != 0x7F) {
      EXPECT_EQ(shown(table, byte), std::string(1, static_cast<char>(byte)))
          << "byte 0x" << std::hex << byte;
    }
  }
  // The control bytes' glyphs where the set has them, as the section sign.
  EXPECT_EQ(shown(table, 0x15), "\xF5");
  EXPECT_EQ(shown(table, 0x1B), "?");
  EXPECT_EQ(shown(table, 0x7F), "?");
  EXPECT_EQ(shown(table, 0x00), " ");
}

TEST(TypedCharacters, TellTheSetsLettersFromItsControlBytes) {
  EXPECT_EQ(typedCharactersOf(CharacterSet::utf8), nullptr);
  const TypedCharacters& latin2 = *typedCharactersOf(CharacterSet::latin2);
  const TypedCharacters& codePage852 = *typedCharactersOf(CharacterSet::codePage852);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(latin2.contains(b), byte >= 0xA0) << "byte 0x" << std::hex << byte;
    EXPECT_TRUE(codePage852.contains(b)) << "byte 0x" << std::hex << byte;
  }
  // 'a' is 0x61, below 0x80, so `contains` must refuse it before it works out an index, which
  // would be negative.
  EXPECT_FALSE(codePage852.contains('a')) << "ASCII is no business of the 8-bit table";
}

TEST(DisplayTable, AsciiOnlyKeepsAsciiAndMarksEverythingElse) {
  const DisplayTable& table = displayTableOf(CharacterSet::asciiOnly);
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    EXPECT_EQ(shown(table, byte), std::string(1, static_cast<char>(byte)));
  }
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(shown(table, byte), "?") << "byte 0x" << std::hex << byte;
  }
  EXPECT_EQ(shown(table, 0x1B), "?");
}

// Covers all 5 sets times 256 bytes, so a new set should be added to this list as well.
TEST(DisplayTable, NoByteEverShowsAsAControlByte) {
  for (CharacterSet set : {CharacterSet::utf8, CharacterSet::latin2, CharacterSet::latin1,
                           CharacterSet::codePage852, CharacterSet::asciiOnly}) {
    const DisplayTable& table = displayTableOf(set);
    for (int byte = 0; byte < 256; ++byte) {
      const DisplayBytes& entry = table.entries[byte];
      // The length is asserted first because the loop below uses it as the bound for an array of
      // three bytes.
      ASSERT_GE(entry.length, 1);
      ASSERT_LE(entry.length, 3);
      for (int i = 0; i < entry.length; ++i) {
        unsigned char out = entry.bytes[i];
        EXPECT_FALSE(out < 0x20 || out == 0x7F) << "byte 0x" << std::hex << byte;
        // Only the ISO sets have control bytes at 0x80 to 0x9F. In UTF-8 the same values are
        // ordinary continuation bytes, such as the 0x86 in 0xE2 0x86 0x90, and in code page 852
        // they are letters.
        if (set == CharacterSet::latin2 || set == CharacterSet::latin1) {
          EXPECT_FALSE(out >= 0x80 && out < 0xA0) << "byte 0x" << std::hex << byte;
        }
      }
    }
  }
}
