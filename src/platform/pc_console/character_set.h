#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

/// The character sets built into the program, whose tables cost nothing at start-up.
enum class CharacterSet : std::uint8_t {
  utf8,         ///< every character of the display
  latin2,       ///< ISO-8859-2: the Hungarian 8-bit set; no box drawing
  latin1,       ///< ISO-8859-1
  codePage852,  ///< the program's own set: its bytes themselves
  asciiOnly,    ///< any other set: only ASCII is sure to show as itself
};

/// A codeset name as it is compared: lower case, without "-" and "_".
struct LooseCodesetName {
  char text[31];        ///< the name's bytes in use
  std::uint8_t length;  ///< bytes of `text` in use
};

/// The loose form of a codeset name; false when it is longer than any real one.
bool looseCodesetName(const char* codeset, std::size_t length, LooseCodesetName& loose);

/// The built-in set that a locale's codeset names, matched loosely. A codeset
/// that is empty or names ASCII gives UTF-8; none for any other name.
std::optional<CharacterSet> builtInCharacterSetOf(const char* codeset, std::size_t length);

/// How one byte of the program's texts shows on the terminal.
struct DisplayBytes {
  std::uint8_t length;     ///< bytes of `bytes` in use: 1 to 3
  unsigned char bytes[3];  ///< the character in the terminal's encoding, never a control byte
};

/// How each of the 256 bytes shows in one character set.
struct DisplayTable {
  DisplayBytes entries[256];  ///< by byte value
};

/// The display table of `set`: the character of each byte in that set, or
/// "?" where the set lacks it. Built at compile time.
const DisplayTable& displayTableOf(CharacterSet set);

/// Which of the bytes 0x80 to 0xFF a terminal of one byte per character sends
/// as characters of their own, rather than as control bytes.
struct TypedCharacters {
  std::uint8_t bits[16];  ///< bit (byte % 8) of bits[(byte - 0x80) / 8]

  constexpr bool contains(unsigned char byte) const {
    return byte >= 0x80 && ((bits[(byte - 0x80) / 8] >> (byte % 8)) & 1) != 0;
  }
};

/// The typed characters of `set`; null for UTF-8, whose characters come as sequences.
const TypedCharacters* typedCharactersOf(CharacterSet set);
