#pragma once

#include <cstdint>

#include "platform/console.h"

/// The key of the final line input that one key of the BIOS's keyboard (int 16h) is: `word`
/// is its scan code in the high byte and its character in the low one. A character 0 is a key
/// that gives none (a function or cursor key, or the empty key that Ctrl-Break leaves), and
/// so is E0h with a scan code (a grey cursor key of the enhanced keyboard); Enter (CR) ends
/// the line, Backspace (BS) erases, the other control bytes (Ctrl-C, Ctrl-Z, ESC, Tab) are
/// ignored, and every byte from 20h up is a character of its own, code page 852 letters typed
/// with Alt and the keypad included. Calls nothing of the BIOS, so that every build tests it.
Key keyFromBios(std::uint16_t word);
