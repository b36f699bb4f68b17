#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/pc_console/display_cursor.h"

/// The PC's console itself: the text display written in its memory (B800h, or B000h for the
/// monochrome one) and moved and scrolled through the BIOS (int 10h), the keyboard read
/// through the BIOS (int 16h), not standard input, and Ctrl-Break through the BIOS's
/// int 1Bh.
class DosConsole : public Console {
 public:
  constexpr DosConsole() = default;

  void start() override;
  void restore() override;
  void clearScreen() override;
  void show(const unsigned char* bytes, std::size_t count) override;
  Key readKey() override;
  void echo(const Key& key, LineInput& line) override;
  void eraseEchoed(LineInput& line) override;
  bool breakPending() override;
  void discardTypeAhead() override;

 private:
  /// Puts `byte` in the text colours into the cell of the cursor.
  void putCell(unsigned char byte) const;
  /// The cursor to the next row, scrolling the display up on the bottom row.
  void nextRow();
  /// The BIOS's cursor to where the display's cursor stands.
  void placeCursor() const;

  std::uint16_t segment_ = 0;      ///< the display memory's segment
  std::uint16_t pageStart_ = 0;    ///< the offset of the shown page in it
  std::uint8_t page_ = 0;          ///< the shown page
  std::uint8_t attribute_ = 0;     ///< the text colours found under the cursor, without blinking
  int rows_ = 25;                  ///< the display's rows
  int row_ = 0;                    ///< the cursor's row, 0 being the top
  bool enhancedKeyboard_ = false;  ///< whether the BIOS reads the enhanced keyboard's keys
  DisplayCursor cursor_;           ///< the width and the cursor's column
};
