#pragma once

#include "platform/pc_console/character_set.h"

/// A terminal's character set: how the screen's bytes show on it, and which
/// of the bytes that its keys send are characters.
struct TerminalCharacterSet {
  const DisplayTable* display;             ///< each code page 852 byte as the terminal shows it
  const TypedCharacters* typedCharacters;  ///< for one byte per character; null for UTF-8
  DisplayTable ownDisplay;                 ///< the table of a set that is not built in
  TypedCharacters ownTyped;                ///< its typed characters
};

/// Sets `set` to the terminal's character set as the locale gives it: the
/// first of LC_ALL, LC_CTYPE and LANG that is set and not empty (each argument
/// may be null), its codeset being what follows the "." up to any "@". A name
/// without a codeset ("hu_HU") has the codeset of the C library's locale of
/// that name; "C", "POSIX", none at all, or a locale that is not there stand
/// for a terminal that was never told its set, and today's terminals show
/// UTF-8. A set that is neither built in nor known to iconv shows ASCII only.
void chooseTerminalCharacterSet(const char* lcAll, const char* lcCtype, const char* lang,
                                TerminalCharacterSet& set);
