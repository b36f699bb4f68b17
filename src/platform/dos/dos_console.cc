#include "platform/dos/dos_console.h"

#include "platform/control_bytes.h"
#include "platform/dos/bios_key_decoder.h"
#include "platform/dos/dos_interrupts.h"
#include "platform/dos/real_mode_calls.h"

namespace {

// Where the BIOS keeps the display's and the keyboard's state, in its data segment.
constexpr std::uint16_t kColumnsOffset = 0x4A;        ///< the display's columns (a word)
constexpr std::uint16_t kPageStartOffset = 0x4E;      ///< the shown page's offset (a word)
constexpr std::uint16_t kCursorOffset = 0x50;         ///< each page's column and row
constexpr std::uint16_t kLastRowOffset = 0x84;        ///< the last row, on an EGA or later
constexpr std::uint16_t kKeyboardFlagsOffset = 0x96;  ///< bit 4: an enhanced keyboard
constexpr std::uint8_t kEnhancedKeyboard = 0x10;

/// The text colours' blinking bit.
constexpr std::uint8_t kBlink = 0x80;
/// The monochrome text mode, whose memory is at B000h.
constexpr std::uint8_t kMonochromeMode = 7;
/// The 80-column, 25-row colour text mode.
constexpr std::uint8_t kColourTextMode = 3;

/// Whether a BIOS video mode is a text mode: the 40- and 80-column ones and the monochrome.
bool isTextMode(std::uint8_t mode) {
  return mode <= kColourTextMode || mode == kMonochromeMode;
}

/// int 10h function 0Fh: the mode in the low byte, the shown page in BH.
Registers videoState() {
  Registers registers = {0x0F00, 0, 0, 0};
  callInterrupt<0x10>(registers);
  return registers;
}

}  // namespace

void DosConsole::start() {
  takeOverInterrupts();
  Registers state = videoState();
  if (!isTextMode(static_cast<std::uint8_t>(state.ax))) {
    Registers mode = {kColourTextMode, 0, 0, 0};
    callInterrupt<0x10>(mode);
    state = videoState();
  }
  segment_ = static_cast<std::uint8_t>(state.ax) == kMonochromeMode ? 0xB000 : 0xB800;
  page_ = static_cast<std::uint8_t>(state.bx >> 8);
  reachSegment(kBiosDataSegment);
  int columns = farWord(kColumnsOffset);
  pageStart_ = farWord(kPageStartOffset);
  std::uint8_t lastRow = farByte(kLastRowOffset);
  rows_ = lastRow > 0 ? lastRow + 1 : 25;
  auto cursorAt = static_cast<std::uint16_t>(kCursorOffset + 2 * (page_ & 7));
  int column = farByte(cursorAt);
  row_ = farByte(cursorAt + 1);
  if (row_ >= rows_) {
    row_ = rows_ - 1;
  }
  enhancedKeyboard_ = (farByte(kKeyboardFlagsOffset) & kEnhancedKeyboard) != 0;
  cursor_.setUp(columns, column);
  // Function 08h: the character and colours under the cursor.
  Registers cell = {0x0800, static_cast<std::uint16_t>(page_ << 8), 0, 0};
  callInterrupt<0x10>(cell);
  attribute_ = static_cast<std::uint8_t>((cell.ax >> 8) & ~kBlink);
}

void DosConsole::restore() {
  giveBackInterrupts();
}

void DosConsole::clearScreen() {
  // Function 06h with no count: the whole window blank in the text colours.
  Registers clear = {0x0600, static_cast<std::uint16_t>(attribute_ << 8), 0,
                     static_cast<std::uint16_t>(((rows_ - 1) << 8) | (cursor_.width - 1))};
  callInterrupt<0x10>(clear);
  row_ = 0;
  cursor_.column = 0;
  placeCursor();
}

void DosConsole::show(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    switch (cursor_.move(bytes[i])) {
      case DisplayMove::character:
        putCell(bytes[i]);
        if (cursor_.advance()) {
          nextRow();
        }
        break;
      case DisplayMove::beep: {
        // The BIOS's teletype beeps for BEL and moves nothing.
        Registers beep = {0x0E00 | kBell, 0, 0, 0};
        callInterrupt<0x10>(beep);
        break;
      }
      case DisplayMove::down:
        nextRow();
        break;
      case DisplayMove::none:
      case DisplayMove::left:
      case DisplayMove::rowStart:
        break;
    }
  }
  placeCursor();
}

Key DosConsole::readKey() {
  // Function 10h, of the enhanced keyboard, or 00h: waits for a key.
  Registers key = {static_cast<std::uint16_t>(enhancedKeyboard_ ? 0x1000 : 0x0000), 0, 0, 0};
  callInterrupt<0x16>(key);
  return keyFromBios(key.ax);
}

void DosConsole::echo(const Key& key, LineInput& /*line*/) {
  if (key.kind == KeyKind::enter) {
    static constexpr unsigned char kLineEnd[] = {kCarriageReturn, kLineFeed};
    show(kLineEnd, sizeof kLineEnd);
  } else if (key.kind == KeyKind::character && key.length == 1) {
    show(key.bytes, 1);
  }
}

void DosConsole::eraseEchoed(LineInput& /*line*/) {
  if (cursor_.column > 0) {
    --cursor_.column;
  } else if (row_ > 0) {
    // The character before stands at the end of the row above, where the line wrapped.
    --row_;
    cursor_.column = cursor_.width - 1;
  } else {
    return;
  }
  putCell(' ');
  placeCursor();
}

bool DosConsole::breakPending() {
  return dosBreakMarked != 0;
}

void DosConsole::discardTypeAhead() {
  auto look = static_cast<std::uint16_t>(enhancedKeyboard_ ? 0x1100 : 0x0100);
  while (!interruptSetsZero<0x16>(look)) {
    Registers key = {static_cast<std::uint16_t>(look - 0x0100), 0, 0, 0};
    callInterrupt<0x16>(key);
  }
}

void DosConsole::putCell(unsigned char byte) const {
  auto offset =
      static_cast<std::uint16_t>(pageStart_ + 2 * (row_ * cursor_.width + cursor_.column));
  reachSegment(segment_);
  farByte(offset) = byte;
  farByte(offset + 1) = attribute_;
}

void DosConsole::nextRow() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // Function 06h by one row: the new bottom row blank in the text colours.
  Registers scroll = {0x0601, static_cast<std::uint16_t>(attribute_ << 8), 0,
                      static_cast<std::uint16_t>(((rows_ - 1) << 8) | (cursor_.width - 1))};
  callInterrupt<0x10>(scroll);
}

void DosConsole::placeCursor() const {
  // Function 02h: the cursor of the shown page to DH's row and DL's column.
  Registers place = {0x0200, static_cast<std::uint16_t>(page_ << 8), 0,
                     static_cast<std::uint16_t>((row_ << 8) | cursor_.column)};
  callInterrupt<0x10>(place);
}
