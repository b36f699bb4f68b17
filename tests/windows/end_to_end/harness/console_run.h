#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_emulator.h"
#include "wine_run.h"

/// The program on a pseudo-terminal of the test's own, which wine makes its console, and the
/// terminal's screen: wine draws the console's screen buffer on it with moves of its own, so the
/// tests look at what the terminal shows.
class ConsoleRun {
 public:
  ConsoleRun(const TestDirectory& folder, unsigned short columns, unsigned short rows)
      : program_(folder, true, columns, rows), screen_(columns, rows) {}

  /// Waits until the screen holds what `condition` looks for.
  bool waitFor(const std::function<bool(const TerminalEmulator&)>& condition);

  /// Waits until the screen shows exactly these rows, from the top.
  bool waitForRows(const std::vector<std::string>& rows);

  /// Waits until the row of the cursor shows exactly `text`, the cursor right after it.
  bool waitForCursorRow(const std::string& text, int column);

  /// Types keys, once the console takes them one by one: before that the terminal would take
  /// them a line at a time and echo them itself.
  void type(std::string_view keys);

  /// Waits for the end and gives the exit code (see `WineRun::waitForExit`).
  int waitForExit();

  /// Whether the console takes keys one by one now: the program waits for a key.
  bool takesKeys() const { return program_.terminalTakesKeys(); }

  const TerminalEmulator& screen() const { return screen_; }
  const std::string& errorOutput() const { return program_.errorOutput(); }

 private:
  void update();

  WineRun program_;
  TerminalEmulator screen_;
  std::size_t fed_ = 0;
};

/// The screen of a sample run waiting for Enter, as the console shows it: the report's last
/// lines, scrolled up on a console of `rows` rows, and the cursor's empty row under them.
std::vector<std::string> sampleScreen(std::size_t rows);

/// Waits until a run on the sample files waits for Enter: the whole report on the screen of
/// `rows` rows, the cursor at the start of the row under it, and the result file complete,
/// as it is once closed right before the wait.
::testing::AssertionResult waitForFinalWait(ConsoleRun& run, const TestDirectory& folder, int rows);
