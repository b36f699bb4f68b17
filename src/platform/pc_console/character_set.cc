/*
 * Turns the program's code page 852 bytes into what a terminal of a given character set shows,
 * with one table of 256 entries per set, computed at compile time. For each byte, `buildTable`
 * asks `codePage852Character` for the code point, and the set's own encoder turns that into one to
 * three bytes, or "?" where it finds none. At run time a locale's codeset name is first reduced to
 * its loose form and then looked up; the resulting set selects a display table and a table of
 * typed bytes. The tables are constants with static storage, so the references and pointers handed
 * out stay valid throughout the run.
 */
#include "platform/pc_console/character_set.h"

#include <string_view>

#include "platform/pc_console/code_page_852.h"

namespace {

/// The characters of ISO-8859-2 at 0xA0 to 0xFF; below them it is ASCII.
constexpr char32_t kLatin2UpperHalf[96] = {
    U'\u00A0', U'\u0104', U'\u02D8', U'\u0141', U'\u00A4', U'\u013D', U'\u015A', U'\u00A7',
    U'\u00A8', U'\u0160', U'\u015E', U'\u0164', U'\u0179', U'\u00AD', U'\u017D', U'\u017B',
    U'\u00B0', U'\u0105', U'\u02DB', U'\u0142', U'\u00B4', U'\u013E', U'\u015B', U'\u02C7',
    U'\u00B8', U'\u0161', U'\u015F', U'\u0165', U'\u017A', U'\u02DD', U'\u017E', U'\u017C',
    U'\u0154', U'\u00C1', U'\u00C2', U'\u0102', U'\u00C4', U'\u0139', U'\u0106', U'\u00C7',
    U'\u010C', U'\u00C9', U'\u0118', U'\u00CB', U'\u011A', U'\u00CD', U'\u00CE', U'\u010E',
    U'\u0110', U'\u0143', U'\u0147', U'\u00D3', U'\u00D4', U'\u0150', U'\u00D6', U'\u00D7',
    U'\u0158', U'\u016E', U'\u00DA', U'\u0170', U'\u00DC', U'\u00DD', U'\u0162', U'\u00DF',
    U'\u0155', U'\u00E1', U'\u00E2', U'\u0103', U'\u00E4', U'\u013A', U'\u0107', U'\u00E7',
    U'\u010D', U'\u00E9', U'\u0119', U'\u00EB', U'\u011B', U'\u00ED', U'\u00EE', U'\u010F',
    U'\u0111', U'\u0144', U'\u0148', U'\u00F3', U'\u00F4', U'\u0151', U'\u00F6', U'\u00F7',
    U'\u0159', U'\u016F', U'\u00FA', U'\u0171', U'\u00FC', U'\u00FD', U'\u0163', U'\u02D9',
};

constexpr DisplayBytes oneByte(unsigned char byte) {
  return {1, {byte, 0, 0}};
}

// "?" is ASCII, so the 8-bit sets and code page 852 can all show it as the same byte.
constexpr DisplayBytes kMissing = oneByte('?');

/// `character` in UTF-8; every character of the display lies below U+10000.
constexpr DisplayBytes utf8Of(char32_t character) {
  if (character < 0x80) {
    return oneByte(static_cast<unsigned char>(character));
  }
  // Two bytes hold 5 + 6 bits: U+0171 gives 0xC0 | 0x05 and 0x80 | 0x31, that is 0xC5 0xB1.
  if (character < 0x800) {
    return {2,
            {static_cast<unsigned char>(0xC0 | (character >> 6)),
             static_cast<unsigned char>(0x80 | (character & 0x3F)), 0}};
  }
  // Three bytes hold 4 + 6 + 6 bits: U+2190, the glyph of byte 0x1B, gives 0xE2 0x86 0x90. A code
  // point above U+FFFF would lose its upper bits here.
  return {3,
          {static_cast<unsigned char>(0xE0 | (character >> 12)),
           static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F)),
           static_cast<unsigned char>(0x80 | (character & 0x3F))}};
}

// The position in the table gives the byte: U+0171 stands at index 91, so it becomes 0xA0 + 91 =
// 0xFB. U+0080 to U+009F are not in the table and give "?", which keeps the set's control bytes
// out of the output.
constexpr DisplayBytes latin2Of(char32_t character) {
  if (character < 0x80) {
    return oneByte(static_cast<unsigned char>(character));
  }
  for (int i = 0; i < 96; ++i) {
    if (kLatin2UpperHalf[i] == character) {
      return oneByte(static_cast<unsigned char>(0xA0 + i));
    }
  }
  return kMissing;
}

constexpr DisplayBytes latin1Of(char32_t character) {
  // ISO-8859-1 is the first 256 code points; 0x80 to 0x9F are controls there.
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return oneByte(static_cast<unsigned char>(character));
  }
  return kMissing;
}

constexpr DisplayBytes asciiOf(char32_t character) {
  return character < 0x80 ? oneByte(static_cast<unsigned char>(character)) : kMissing;
}

// Leaves out 0x00 to 0x1F and 0x7F: they have glyphs in the code page, but a terminal acts on them
// instead of showing them.
constexpr bool isShownAsItself(int byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte >= 0x80;
}

/// On a code page 852 terminal: the byte that has the character there, never a control byte.
constexpr DisplayBytes codePage852Of(char32_t character) {
  // The counter is an int because an unsigned char could never pass 0xFF to end the loop. The
  // search matters for control bytes: 0x15 shows the section sign, which is found again at 0xF5,
  // and that byte is sent instead.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    // Without this test the glyph of 0x7F would match its own byte, and DEL would go to the
    // terminal; with it the search fails and gives "?".
    if (isShownAsItself(byte) &&
        codePage852Character(static_cast<unsigned char>(byte)) == character) {
      return oneByte(static_cast<unsigned char>(byte));
    }
  }
  return kMissing;
}

constexpr DisplayTable buildTable(CharacterSet set) {
  DisplayTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    char32_t character = codePage852Character(static_cast<unsigned char>(byte));
    DisplayBytes& entry = table.entries[byte];
    // There is no default: a set added to the enum needs a case here, or its entries keep length 0
    // and its bytes show as nothing.
    switch (set) {
      case CharacterSet::utf8:
        entry = utf8Of(character);
        break;
      case CharacterSet::latin2:
        entry = latin2Of(character);
        break;
      case CharacterSet::latin1:
        entry = latin1Of(character);
        break;
      case CharacterSet::codePage852:
        entry = codePage852Of(character);
        break;
      case CharacterSet::asciiOnly:
        entry = asciiOf(character);
        break;
    }
  }
  return table;
}

// Constant-initialized: no work at start-up.
constexpr DisplayTable kUtf8Table = buildTable(CharacterSet::utf8);
constexpr DisplayTable kLatin2Table = buildTable(CharacterSet::latin2);
constexpr DisplayTable kLatin1Table = buildTable(CharacterSet::latin1);
constexpr DisplayTable kCodePage852Table = buildTable(CharacterSet::codePage852);
constexpr DisplayTable kAsciiTable = buildTable(CharacterSet::asciiOnly);

/// The typed characters of the bytes from `first` to 0xFF.
constexpr TypedCharacters typedFrom(int first) {
  // `first` must be at least 0x80, as a lower byte would give a negative index. From 0xA0 on,
  // bits[0] to bits[3] stay 0 and bits[4] to bits[15] become 0xFF. Since 0x80 is a multiple of 8,
  // `byte % 8` is the same bit as `(byte - 0x80) % 8`, and `TypedCharacters::contains` reads it
  // back in the same way.
  TypedCharacters typed{};
  for (int byte = first; byte <= 0xFF; ++byte) {
    typed.bits[(byte - 0x80) / 8] =
        static_cast<std::uint8_t>(typed.bits[(byte - 0x80) / 8] | 1 << (byte % 8));
  }
  return typed;
}

// 0x80 to 0x9F are control bytes in the ISO sets; in code page 852 they are letters.
constexpr TypedCharacters kIsoTyped = typedFrom(0xA0);
constexpr TypedCharacters kCodePage852Typed = typedFrom(0x80);

/// A codeset name and its set, the name lower-case and without "-" and "_".
struct CodesetName {
  const char* name;  ///< the loose form of the name
  CharacterSet set;  ///< the set it names
};

// Names must be entered in the loose form, or they never match; only dashes and underscores are
// dropped, so dots and colons stay, as in "ansix3.41968" for "ANSI_X3.4-1968". No name leads to
// `asciiOnly`: that set is for the caller to choose when the lookup finds nothing.
constexpr CodesetName kCodesetNames[] = {
    {"utf8", CharacterSet::utf8},
    // ASCII-only locales ("C", "POSIX") stand for a terminal that was never
    // told its set; today's terminals show UTF-8.
    {"ansix3.41968", CharacterSet::utf8},
    {"ansix3.41986", CharacterSet::utf8},
    {"ascii", CharacterSet::utf8},
    {"usascii", CharacterSet::utf8},
    {"us", CharacterSet::utf8},
    {"csascii", CharacterSet::utf8},
    {"iso646us", CharacterSet::utf8},
    {"646", CharacterSet::utf8},
    {"iso88592", CharacterSet::latin2},
    {"iso88592:1987", CharacterSet::latin2},
    {"latin2", CharacterSet::latin2},
    {"l2", CharacterSet::latin2},
    {"isoir101", CharacterSet::latin2},
    {"csisolatin2", CharacterSet::latin2},
    {"iso88591", CharacterSet::latin1},
    {"iso88591:1987", CharacterSet::latin1},
    {"latin1", CharacterSet::latin1},
    {"l1", CharacterSet::latin1},
    {"isoir100", CharacterSet::latin1},
    {"csisolatin1", CharacterSet::latin1},
    {"ibm819", CharacterSet::latin1},
    {"cp819", CharacterSet::latin1},
    {"ibm852", CharacterSet::codePage852},
    {"cp852", CharacterSet::codePage852},
    {"852", CharacterSet::codePage852},
    {"cspcp852", CharacterSet::codePage852},
};

}  // namespace

bool looseCodesetName(const char* codeset, std::size_t length, LooseCodesetName& loose) {
  loose.length = 0;
  for (std::size_t i = 0; i < length; ++i) {
    char c = codeset[i];
    if (c == '-' || c == '_') {
      continue;
    }
    // Only characters that are kept count towards the limit, so dashes never make a name too long.
    // On false, `loose` holds just the first 31 of them.
    if (loose.length == sizeof loose.text) {
      return false;
    }
    // Folds A to Z by hand, so the result does not depend on the current locale as `tolower`
    // would.
    loose.text[loose.length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return true;
}

std::optional<CharacterSet> builtInCharacterSetOf(const char* codeset, std::size_t length) {
  LooseCodesetName loose;
  if (!looseCodesetName(codeset, length, loose)) {
    return std::nullopt;
  }
  // A name made up of nothing but dashes and underscores ends up here too.
  if (loose.length == 0) {
    return CharacterSet::utf8;
  }
  // The loose text has no terminating zero, so its length must go with it. The comparison takes
  // whole names: "utf" does not match "utf8".
  std::string_view name(loose.text, loose.length);
  for (const CodesetName& known : kCodesetNames) {
    if (name == known.name) {
      return known.set;
    }
  }
  return std::nullopt;
}

const DisplayTable& displayTableOf(CharacterSet set) {
  switch (set) {
    case CharacterSet::latin2:
      return kLatin2Table;
    case CharacterSet::latin1:
      return kLatin1Table;
    case CharacterSet::codePage852:
      return kCodePage852Table;
    case CharacterSet::asciiOnly:
      return kAsciiTable;
    case CharacterSet::utf8:
      break;
  }
  return kUtf8Table;
}

// `asciiOnly` shares the table of the ISO sets: bytes from 0xA0 up count as typed characters
// there, even though its display table shows no such character.
const TypedCharacters* typedCharactersOf(CharacterSet set) {
  switch (set) {
    case CharacterSet::utf8:
      return nullptr;
    case CharacterSet::codePage852:
      return &kCodePage852Typed;
    case CharacterSet::latin2:
    case CharacterSet::latin1:
    case CharacterSet::asciiOnly:
      break;
  }
  return &kIsoTyped;
}
