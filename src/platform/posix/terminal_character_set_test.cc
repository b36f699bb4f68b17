/*
 * Checks which character set the locale variables lead to. Sets with a built-in table are told
 * apart by the table's address; for others, the table and the typed characters are compared byte
 * by byte with the system's iconv. The helpers work out those expected bytes anew, one character
 * at a time.
 */
#include "platform/posix/terminal_character_set.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/pc_console/code_page_852.h"
#include "support/emulator.h"
#include "support/utf8.h"

namespace {

/// What iconv_open gives when it cannot convert.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

// The set is static because the table returned may lie inside it. The next call overwrites it, so
// a result is to be used before then.
const DisplayTable* chosen(const char* lcAll, const char* lcCtype, const char* lang) {
  static TerminalCharacterSet set;
  chooseTerminalCharacterSet(lcAll, lcCtype, lang, set);
  return set.display;
}

/// Converts `bytes` from one set to another with the system's iconv; empty
/// when the target lacks the character.
std::string converted(const char* from, const char* to, const std::string& bytes) {
  // iconv_open takes the target set first and the source second.
  iconv_t converter = iconv_open(to, from);
  EXPECT_NE(converter, kNoConverter) << from << " to " << to;
  // iconv wants pointers it may move, and not to const, hence the copy.
  std::string in = bytes;
  char out[16];
  char* inPointer = in.data();
  char* outPointer = out;
  size_t inLeft = in.size();
  size_t outLeft = sizeof out;
  size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  iconv_close(converter);
  // An error or bytes left over count as no conversion, and whatever was already put out is
  // dropped.
  if (result == static_cast<size_t>(-1) || inLeft != 0) {
    return "";
  }
  return {out, sizeof out - outLeft};
}

/// Whether the set's byte is no character of its own there.
bool isControlIn(const char* set, unsigned char byte) {
  std::string decoded = converted(set, "UTF-8", std::string(1, static_cast<char>(byte)));
  // In UTF-8 the controls U+0080 to U+009F are C2 80 to C2 9F: C2 85 is a control, C2 A0 (no-break
  // space) is not. A byte that the set does not define decodes to nothing and gives false here, so
  // callers test for that themselves.
  return byte < 0x20 || byte == 0x7F ||
         (decoded.size() == 2 && static_cast<unsigned char>(decoded[0]) == 0xC2 &&
          static_cast<unsigned char>(decoded[1]) < 0xA0);
}

}  // namespace

TEST(ChooseTerminalCharacterSet, TakesTheFirstSetVariableAndItsCodeset) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    CharacterSet expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, CharacterSet::utf8},
      {nullptr, nullptr, "hu_HU.ISO-8859-2", CharacterSet::latin2},
      {nullptr, "hu_HU.ISO-8859-2", "en_US.UTF-8", CharacterSet::latin2},
      {"de_DE.ISO-8859-1", "hu_HU.ISO-8859-2", "en_US.UTF-8", CharacterSet::latin1},
      // An empty variable counts as not set.
      {"", "", "hu_HU.iso88592", CharacterSet::latin2},
      // A set variable without a codeset decides all the same.
      {"C", nullptr, "hu_HU.ISO-8859-2", CharacterSet::utf8},
      {"POSIX", nullptr, nullptr, CharacterSet::utf8},
      // No codeset, and no such locale on the system: as if none were named.
      {nullptr, nullptr, "xx_NOWHERE", CharacterSet::utf8},
      {nullptr, nullptr, "C.UTF-8", CharacterSet::utf8},
      {nullptr, nullptr, "hu_HU.ISO-8859-2@euro", CharacterSet::latin2},
      {nullptr, nullptr, "en_US.ANSI_X3.4-1968", CharacterSet::utf8},
      {nullptr, nullptr, "hu_HU.CP852", CharacterSet::codePage852},
      {nullptr, nullptr, "hu_HU.IBM852", CharacterSet::codePage852},
      {nullptr, nullptr, "sr_RS.UTF-8@latin", CharacterSet::utf8},
      // Neither built in nor known to iconv, or several bytes per character.
      {nullptr, nullptr, "xx.NOSUCH-SET", CharacterSet::asciiOnly},
      {nullptr, nullptr, "ja_JP.EUC-JP", CharacterSet::asciiOnly},
  };
  for (const Case& c : cases) {
    // Comparing addresses is enough, since a built-in choice points at the shared table of its
    // set.
    EXPECT_EQ(chosen(c.lcAll, c.lcCtype, c.lang), &displayTableOf(c.expected))
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST(ChooseTerminalCharacterSet, OtherSetsShowWhatIconvGivesThemAndAQuestionMarkForTheRest) {
  if (kUnderEmulator && !systemConverts("UTF-8", "CP1250")) {
    GTEST_SKIP() << kNoTargetConverters;
  }
  for (const char* set : {"CP1250", "ISO-8859-15", "ISO-8859-16", "KOI8-R", "CP437", "CP1251"}) {
    // Only what follows the dot matters here, so the locale "xx" need not exist.
    std::string lang = std::string("xx.") + set;
    TerminalCharacterSet chosenSet;
    chooseTerminalCharacterSet(nullptr, nullptr, lang.c_str(), chosenSet);
    // The table lies in `chosenSet` itself, which must therefore stay in place while `display` is
    // used.
    ASSERT_EQ(chosenSet.display, &chosenSet.ownDisplay) << set;
    for (int byte = 0; byte < 256; ++byte) {
      // From the code page 852 byte to its Unicode character, to UTF-8, and from there to the set
      // under test.
      std::string there =
          converted("UTF-8", set, utf8(codePage852Character(static_cast<unsigned char>(byte))));
      // The size is tested first, so `there[0]` is read only when there is exactly one byte. No
      // byte, several bytes or a control all show as "?".
      bool missing = there.size() != 1 || isControlIn(set, static_cast<unsigned char>(there[0]));
      std::string expected = missing ? std::string(1, '?') : there;
      const DisplayBytes& entry = chosenSet.display->entries[byte];
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.bytes), entry.length), expected)
          << set << " byte 0x" << std::hex << byte;
    }
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      auto b = static_cast<unsigned char>(byte);
      // Two conditions: the byte must decode to something, which an undefined one does not, and
      // that must not be a control.
      bool character = !converted(set, "UTF-8", std::string(1, static_cast<char>(b))).empty() &&
                       !isControlIn(set, b);
      EXPECT_EQ(chosenSet.typedCharacters->contains(b), character)
          << set << " byte 0x" << std::hex << byte;
    }
  }
}
