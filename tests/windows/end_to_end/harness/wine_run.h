#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "support/child_process.h"
#include "support/test_directory.h"

/// How long one step of a test may take (the report shown, the reaction to a key, the end)
/// before the program counts as hung. Wine on a loaded one-CPU machine needs more than a
/// program of this machine's own.
inline constexpr std::chrono::milliseconds kWineStepTimeout{15000};

/// Where the program under wine has its standard input and output.
enum class WineStreams : std::uint8_t {
  pipes,         ///< both on pipes: wine has no terminal to make a console of
  terminal,      ///< both on a pseudo-terminal of the test's own, which wine makes the console
  outputToFile,  ///< input on the pseudo-terminal, the console; output to `kOutputFileName`
  /// Input on the pseudo-terminal, the console; output to a pipe that the test reads until it
  /// stops reading it (`stopReadingOutput`).
  outputToPipe,
  /// Input on the pseudo-terminal, the console; output to a pipe that is full from the start
  /// and that nobody reads: the program's first write there waits for ever.
  outputToPipeNotRead,
};

/// The file of the program's folder that takes its standard output with `outputToFile`.
inline constexpr std::string_view kOutputFileName = "standard-output.txt";

/// The Windows program under wine, in the build's wine prefix, in `folder`, with its standard
/// streams as `streams` says. Standard error goes to a pipe always.
class WineRun {
 public:
  WineRun(const TestDirectory& folder, WineStreams streams, unsigned short columns = 80,
          unsigned short rows = 25);
  /// On the terminal, or on pipes.
  WineRun(const TestDirectory& folder, bool onTerminal, unsigned short columns = 80,
          unsigned short rows = 25)
      : WineRun(folder, onTerminal ? WineStreams::terminal : WineStreams::pipes, columns, rows) {}

  /// Writes to standard input, or types the bytes on the terminal when there is one.
  void writeInput(std::string_view bytes) const;
  /// Closes the standard input pipe: the program sees the end of its input.
  void closeInput();
  /// Stops reading standard output with `outputToPipe`, and fills its pipe: the program's next
  /// write there waits for ever.
  void stopReadingOutput() { child_.stopReadingOutput(); }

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

  /// Standard output, or all that the terminal received when it is standard output.
  const std::string& output() const;
  /// All that the terminal received; none without one.
  const std::string& terminalOutput() const { return child_.terminalOutput(); }
  /// The process that the test started, which runs wine.
  pid_t pid() const { return child_.pid(); }
  /// The program's wait status once it has ended (see `ChildProcess::status`).
  int status() const { return child_.status(); }
  /// Standard error.
  const std::string& errorOutput() const { return child_.errorOutput(); }

 private:
  WineStreams streams_;
  ChildProcess child_;
};
