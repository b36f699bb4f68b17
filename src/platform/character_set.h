#pragma once

#include <cstddef>
#include <cstdint>

/// The character sets that the screen can show its bytes in.
enum class CharacterSet : std::uint8_t {
  utf8,       ///< every character of the display
  latin2,     ///< ISO-8859-2: the Hungarian 8-bit set; no box drawing
  latin1,     ///< ISO-8859-1
  asciiOnly,  ///< any other set: only ASCII is sure to show as itself
};

/// The character set that a locale's codeset names, matched loosely (case
/// and "-" or "_" do not matter). A codeset that is empty or names ASCII
/// gives UTF-8; one that is not known gives `asciiOnly`.
CharacterSet characterSetOfCodeset(const char* codeset, std::size_t length);

/// The terminal's character set as the locale variables give it: the first
/// of LC_ALL, LC_CTYPE and LANG that is set and not empty (each argument may
/// be null), its codeset being what follows the "." up to any "@".
CharacterSet characterSetOfLocale(const char* lcAll, const char* lcCtype, const char* lang);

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
