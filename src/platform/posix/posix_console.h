#pragma once

#include "platform/console.h"
#include "platform/pc_console/terminal_key_decoder.h"
#include "platform/pc_console/terminal_screen_renderer.h"
#include "platform/posix/terminal_character_set.h"

/// The console on a POSIX system: the controlling terminal as display and
/// keyboard, or standard output and standard input when there is no terminal;
/// Ctrl-C (SIGINT) as the break key.
class PosixConsole : public Console {
 public:
  constexpr PosixConsole() = default;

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
  /// Writes bytes to the screen: the terminal, or what standard output gathers.
  void write(const unsigned char* bytes, std::size_t count) const;
  /// Takes the terminal's new width after a change of the window's size, for
  /// all that is shown from now on: the report's next pass, or the final
  /// wait's echo once the wait for a key has ended.
  void takeNewWidth();

  int terminal_ = -1;     ///< the controlling terminal; -1 for standard output and input
  bool keyMode_ = false;  ///< the terminal reads single keys, and the program echoes them
  bool started_ = false;  ///< whether `start` has run
  int resizesSeen_ = 0;   ///< the changes of the window's size that the renderer has taken
  TerminalCharacterSet characterSet_{};  ///< how the terminal shows the screen's bytes
  TerminalScreenRenderer renderer_;      ///< the display's bytes and the cursor's column
  TerminalKeyDecoder decoder_;           ///< keys from the terminal's bytes
};
