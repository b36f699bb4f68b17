#pragma once

#include <string_view>

/// The final wait on typed bytes: the key decoder, the wait's keeping and
/// echoing of characters and the screen renderer's echo, on a terminal of the
/// tests' own, with the rules that every wait keeps, whatever is typed.
///
/// An input's first byte sets the run up: bits 0 and 1 the terminal's set
/// (UTF-8, ISO-8859-2, code page 852, UTF-8), bit 2 whether the terminal
/// rewraps its rows on a resize, bit 3 how the rest is read, and bits 4 to 7
/// the width, 4 + 5 times their value.
///
/// Read as bytes (bit 3 clear), the rest is chunks, each a header byte and
/// its bytes: the header's bits 0 to 5 give the count of bytes, bit 6 a pause
/// before them, longer than any a sequence waits for, and bit 7 one more byte
/// before them: below 0x80 a resize to 2 + (byte % 99) columns, else a wake
/// of the wait with no key.
///
/// Read as sequences (bit 3 set), the rest is what terminals send, each made
/// from a byte that chooses its kind (bit 7: a pause somewhere inside it,
/// bit 6: a wake before it) and the bytes it takes: characters, Enter,
/// Backspace, CSI sequences, control strings ended in every way, mouse reports
/// of the X10 and the UTF-8 form, Enter as kitty and xterm send it, SS3
/// sequences, a lone ESC, each in the 7-bit and the C1 form where there is
/// one. Decoded, they must give the keys they stand for.
///
/// Gives the first rule that the run on `input` breaks, or nullptr when it
/// keeps them all.
const char* brokenKeyRule(std::string_view input);
