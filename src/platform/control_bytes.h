#pragma once

/// The control bytes that the program, its files, the PC's display and the
/// keyboards give a meaning to, by their ASCII values.
constexpr unsigned char kControlC = 0x03;   ///< Ctrl-C: the break key, when a keyboard passes it on
constexpr unsigned char kBell = 0x07;       ///< BEL: the display beeps
constexpr unsigned char kBackspace = 0x08;  ///< BS: one column left; the key that erases
constexpr unsigned char kLineFeed = 0x0A;   ///< LF: one row down; a line's end
constexpr unsigned char kCarriageReturn =
    0x0D;                                  ///< CR: to the leftmost column; a line's end, Enter
constexpr unsigned char kControlZ = 0x1A;  ///< Ctrl-Z: the end of a text file
constexpr unsigned char kEscape = 0x1B;    ///< ESC: opens a terminal's key and control sequences
constexpr unsigned char kDelete = 0x7F;    ///< DEL: what most terminals send for Backspace
