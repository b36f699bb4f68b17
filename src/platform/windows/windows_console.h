#pragma once

#include <windows.h>

#include "platform/console.h"
#include "platform/pc_console/windows_console_cursor.h"
#include "platform/pc_console/windows_console_key_decoder.h"

/// The console on Windows. When standard output is a console: its screen
/// buffer as the display, written in UTF-16 so that neither its code page
/// nor its font settings matter, and its input's key events as the
/// keyboard. Otherwise (standard output to a file or a pipe, or no console at
/// all) the screen's bytes go to standard output as they are, and the final
/// wait reads standard input up to a line end. Ctrl-C and Ctrl-Break are
/// the break key.
class WindowsConsole : public Console {
 public:
  constexpr WindowsConsole() = default;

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
  /// The next key from the console's input events.
  Key readConsoleKey();

  bool started_ = false;                    ///< whether `start` has run
  bool onConsole_ = false;                  ///< standard output is a console's screen buffer
  HANDLE output_ = INVALID_HANDLE_VALUE;    ///< standard output
  HANDLE keyboard_ = INVALID_HANDLE_VALUE;  ///< the console's input, on a console
  WORD attributes_ = 0;                     ///< the text colours found at the start
  WindowsConsoleCursor cursor_;             ///< the display's cursor
  WindowsConsoleKeyDecoder keys_;           ///< keys from the input's events
};
