#pragma once

#include "platform/console.h"
#include "platform/pc_console/terminal_key_decoder.h"
#include "platform/pc_console/terminal_screen_renderer.h"

/// The console in a web browser: the page's terminal widget, a UTF-8 terminal
/// of the PC's 80 columns, as display and keyboard; Ctrl-C typed on it is the
/// break key.
class BrowserConsole : public Console {
 public:
  /// The columns of the page's terminal.
  static constexpr int kColumns = 80;

  constexpr BrowserConsole() = default;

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
  TerminalScreenRenderer renderer_;  ///< the terminal's bytes and the cursor's column
  TerminalKeyDecoder decoder_;       ///< keys from the typed UTF-8 bytes
};
