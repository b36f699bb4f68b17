#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <termios.h>

#include <gtest/gtest.h>

#include "program_runner.h"
#include "support/test_directory.h"

// One run of the program from its start to its end, and the check of all that it showed.

/// Where the program runs.
enum class Terminal {
  none,             ///< no controlling terminal: the screen is standard output
  pseudo,           ///< its own pseudo-terminal, standard output on it too
  outputRedirected  ///< its own pseudo-terminal, standard output to a pipe
};

/// A name for test names: "NoTerminal", "Terminal" or "TerminalOutputRedirected".
std::string terminalName(Terminal terminal);

/// Prints the name in test parameters.
void PrintTo(Terminal terminal, std::ostream* out);

/// What one run left.
struct WholeRun {
  ProgramEnd end;            ///< how it ended
  std::string screen;        ///< all bytes shown: standard output, or the terminal's bytes
  std::string output;        ///< standard output (the same as screen without a terminal)
  std::string errorOutput;   ///< standard error without a terminal
  termios modesBefore = {};  ///< on a terminal: its modes before the start
  termios modesAfter = {};   ///< on a terminal: its modes right after the end
};

/// Runs the program to its end. When it is to end normally (errorNumber 0), its final wait
/// is ended by a line end on standard input, or by the Enter key once the last line of report
/// (code page 852) is on the terminal; a run that is to stop with an error gets no key, which
/// would only end up in the terminal's own echo.
WholeRun runToEnd(const TestDirectory& directory, Terminal terminal, std::string_view report,
                  int errorNumber, const RunOptions& options = {});

/// Checks that the run showed exactly report (code page 852 bytes, translated for the
/// terminal) and then ended normally (errorNumber 0: the Enter's echo on a terminal, exit code
/// 0) or with the error report of errorNumber on standard output and that exit code.
::testing::AssertionResult showedReport(const WholeRun& run, Terminal terminal,
                                        std::string_view report, int errorNumber);

/// The terminal's modes written out, for failure messages.
std::string describeModes(const termios& modes);

/// Whether two sets of terminal modes are the same in every flag, control character and speed.
::testing::AssertionResult sameModes(const termios& actual, const termios& expected);

/// The last line of the sample report on the screen, without its line end.
std::string sampleLastLine();

/// A directory with both sample files, and the program in it on a terminal of its own.
class WaitingProgram {
 public:
  explicit WaitingProgram(const TerminalOptions& options = {});

  /// Waits until the report's last line is shown and the program sleeps waiting for a key:
  /// its final wait. Says what it found instead when that does not come.
  ::testing::AssertionResult waitForTheWait();

  /// What the terminal shows after the text of the report's last line: its line end, then
  /// the echo of the final wait.
  std::string afterReport() const;

  TerminalSession& session() { return *session_; }
  const TestDirectory& directory() const { return directory_; }

 private:
  TestDirectory directory_;
  std::optional<TerminalSession> session_;
};
