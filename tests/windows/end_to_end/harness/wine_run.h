#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.h"
#include "support/test_directory.h"

/// How long one step of a test may take (the report shown, the reaction to a key, the end)
/// before the program counts as hung. Wine on a loaded one-CPU machine needs more than a
/// program of this machine's own.
inline constexpr std::chrono::milliseconds kWineStepTimeout{15000};

/// The Windows program under wine, in the build's wine prefix, in `folder`: with standard input
/// and output on pipes, so that wine has no terminal to make a console of, or on a
/// pseudo-terminal of the test's own, which wine makes the program's console. Standard error
/// goes to a pipe either way.
class WineRun {
 public:
  WineRun(const TestDirectory& folder, bool onTerminal, unsigned short columns = 80,
          unsigned short rows = 25);

  /// Writes to standard input, or types the bytes on the terminal.
  void writeInput(std::string_view bytes) const;
  /// Closes the standard input pipe: the program sees the end of its input.
  void closeInput();

  /// Collects output until `condition` holds; false when the program ended or the time ran out
  /// first (the condition is looked at once more then).
  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kWineStepTimeout);
  /// Waits for the end and gives the exit code, with all output collected; -1 when the program
  /// did not end in time (it is then killed) or was killed by a signal.
  int waitForExit(std::chrono::milliseconds timeout = kWineStepTimeout);

  /// On a pseudo-terminal: whether whoever reads it takes single keys (canonical mode off),
  /// as wine's console does only while the program waits for a key.
  bool terminalTakesKeys() const;

  /// Standard output, or all that the terminal received.
  const std::string& output() const;
  /// Standard error.
  const std::string& errorOutput() const { return child_.errorOutput(); }

 private:
  bool onTerminal_;
  ChildProcess child_;
};
