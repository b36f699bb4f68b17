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

/// The C1 controls that open or end what a terminal sends, by their values
/// (U+0080 to U+009F): a UTF-8 terminal sends them as those characters, an
/// 8-bit one of the ISO sets as those bytes.
constexpr unsigned char kC1SingleShift3 = 0x8F;               ///< SS3, as ESC O
constexpr unsigned char kC1DeviceControlString = 0x90;        ///< DCS, as ESC P
constexpr unsigned char kC1StartOfString = 0x98;              ///< SOS, as ESC X
constexpr unsigned char kC1ControlSequenceIntroducer = 0x9B;  ///< CSI, as ESC [
constexpr unsigned char kC1StringTerminator = 0x9C;           ///< ST, as ESC backslash
constexpr unsigned char kC1OperatingSystemCommand = 0x9D;     ///< OSC, as ESC ]
constexpr unsigned char kC1PrivacyMessage = 0x9E;             ///< PM, as ESC ^
constexpr unsigned char kC1ApplicationProgramCommand = 0x9F;  ///< APC, as ESC _
