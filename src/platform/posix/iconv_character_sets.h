#pragma once

#include "platform/pc_console/character_set.h"

/// The character sets of one byte per character that the C library's iconv
/// knew when the program was built, beyond the built-in ones: fills `display`
/// and `typed` for the set that `name` names. False when iconv knew no such set.
bool iconvCharacterSetOf(const LooseCodesetName& name, DisplayTable& display,
                         TypedCharacters& typed);
