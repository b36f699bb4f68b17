#pragma once

#include <string>
#include <string_view>

#include "support/utf8.h"

/// What the terminal shows for bytes that the program writes to its screen: code page 852
/// letters and the PC's glyphs for control bytes, in UTF-8. BEL, BS, LF and CR stay as they are,
/// since they act on the cursor instead of showing a character.
std::string screenText(std::string_view codePage852Bytes);

/// The bytes with everything but printable ASCII written as \xNN, for failure messages.
std::string visibleBytes(std::string_view bytes);

/// Where two byte strings first differ, with some bytes of each from there on, for failure
/// messages; empty when they are equal.
std::string firstDifference(std::string_view actual, std::string_view expected);
