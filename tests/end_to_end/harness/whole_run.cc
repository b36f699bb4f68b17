/*
 * Runs the program to its end in a test directory and checks what it left behind. `runToEnd`
 * drives it through pipes or a pseudo-terminal and copies its end, its outputs and, with a
 * terminal, the modes before and after into a `WholeRun`. `showedReport` then judges that record
 * against the same report and error number, where 0 means that the program is to finish normally.
 * `WaitingProgram` instead keeps a session open at the final wait, so that a test can act there.
 * Both paths recognise the end of the report by its last line as the screen shows it.
 */
#include "whole_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/error_report.h"
#include "support/sample_report.h"
#include "support/screen_text.h"

namespace {

::testing::AssertionResult sameBytes(std::string_view what, std::string_view actual,
                                     std::string_view expected) {
  if (actual == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << ": " << firstDifference(actual, expected);
}

/// The text of the last line, without its line end.
std::string lastLine(std::string_view text) {
  // One line end is dropped first, or the search below would find that one and give an empty text:
  // "a\r\nb\r\n" becomes "a\r\nb" and gives "b". A text of one line is given whole.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") {
    text.remove_suffix(2);
  }
  const std::size_t lineEnd = text.rfind("\r\n");
  return std::string(lineEnd == std::string_view::npos ? text : text.substr(lineEnd + 2));
}

}  // namespace

std::string terminalName(Terminal terminal) {
  switch (terminal) {
    case Terminal::none:
      return "NoTerminal";
    case Terminal::pseudo:
      return "Terminal";
    case Terminal::outputRedirected:
      return "TerminalOutputRedirected";
  }
  return "";
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the value by name in its
// messages.
void PrintTo(Terminal terminal, std::ostream* out) {
  *out << terminalName(terminal);
}

WholeRun runToEnd(const TestDirectory& directory, Terminal terminal, std::string_view report,
                  int errorNumber, const RunOptions& options) {
  WholeRun run;
  if (terminal == Terminal::none) {
    PipeOptions pipeOptions;
    // Assigns the shared base part only; the streams keep the defaults of `PipeOptions`.
    static_cast<RunOptions&>(pipeOptions) = options;
    // The line feed answers the final wait of a run that is to succeed. A run that is to fail gets
    // no input, as it should stop before that wait.
    const PipeRun pipeRun =
        runWithoutTerminal(directory.path(), errorNumber == 0 ? "\n" : "", pipeOptions);
    run.end = pipeRun.end;
    run.screen = pipeRun.output;
    run.output = pipeRun.output;
    run.errorOutput = pipeRun.errorOutput;
    return run;
  }
  TerminalOptions terminalOptions;
  static_cast<RunOptions&>(terminalOptions) = options;
  terminalOptions.output =
      terminal == Terminal::outputRedirected ? StandardStream::pipe : StandardStream::terminal;
  TerminalSession session(directory.path(), terminalOptions);
  // Enter once the report's last line is out: the program keeps keys typed ahead for its final
  // wait. A program that stopped earlier has ended by then, and the wait gives up at once.
  const bool reported = session.waitForScreen(lastLine(screenText(report)));
  if (reported && errorNumber == 0) {
    session.type("\r");
  }
  // A run that is to stop never comes to the final wait: one that sits there is not going to
  // stop. Nor is a program that has not shown its report in all that time going to.
  const bool waitsInstead =
      reported && errorNumber != 0 && session.waitUntil([&] { return session.waitsForKey(); });
  // A program found at the final wait although it was to fail gets no time at all: it is killed at
  // once, and `showedReport` then fails as it did not exit. One that showed its report gets the
  // full step time, one that did not gets half a second.
  run.end = session.waitForEnd(waitsInstead ? std::chrono::milliseconds(0)
                               : reported   ? kStepTimeout
                                            : std::chrono::milliseconds(500));
  // Copied only after `waitForEnd`, when the outputs have been read to their ends and the modes
  // after the run are known; the session goes away on return.
  run.screen = session.screen();
  run.output = session.output();
  run.modesBefore = session.modesBefore();
  run.modesAfter = session.modesAfter();
  return run;
}

::testing::AssertionResult showedReport(const WholeRun& run, Terminal terminal,
                                        std::string_view report, int errorNumber) {
  // Checked first, so that a run that was killed or gave another code is reported with all that it
  // showed, not as a mere difference in text.
  if (!run.end.exited || run.end.exitCode != errorNumber) {
    return ::testing::AssertionFailure()
           << "expected exit code " << errorNumber << ", got " << run.end.describe()
           << "\n  screen: \"" << visibleBytes(run.screen) << "\"\n  output: \""
           << visibleBytes(run.output) << "\"";
  }
  const std::string shown = screenText(report);
  if (terminal == Terminal::none) {
    // Holds for failing runs too: without a terminal the error report is expected on standard
    // output, right behind the normal report.
    if (!run.errorOutput.empty()) {
      return ::testing::AssertionFailure()
             << "standard error is not empty: \"" << visibleBytes(run.errorOutput) << "\"";
    }
    if (errorNumber == 0) {
      return sameBytes("standard output", run.output, shown);
    }
    const std::string_view output = run.output;
    if (output.substr(0, shown.size()) != shown) {
      // Cut to the report's length, so that the message points at the difference within the report
      // and not at the error text after it. Output shorter than the report is compared whole and
      // fails by its length.
      return sameBytes("standard output before the error report",
                       output.substr(0, std::min(output.size(), shown.size())), shown);
    }
    return isErrorReport(output.substr(shown.size()), errorNumber);
  }

  const std::string screen = std::string(kClearScreen) + shown;
  if (terminal == Terminal::outputRedirected || errorNumber == 0) {
    // On a terminal, a successful run ends with one more line end after the report; a failing run
    // with redirected output leaves the terminal at the report's end.
    const std::string ending = errorNumber == 0 ? "\r\n" : "";
    ::testing::AssertionResult same = sameBytes("terminal", run.screen, screen + ending);
    if (!same) {
      return same;
    }
    // With the terminal as standard output there is no pipe to collect from, so the output is
    // empty. With redirection, a successful run must write nothing to the pipe; only a failing one
    // goes on to the check below.
    if (terminal == Terminal::pseudo || errorNumber == 0) {
      return sameBytes("standard output", run.output, "");
    }
    return isErrorReport(run.output, errorNumber);
  }
  // The report reaches the terminal after the program has given the terminal its modes back,
  // and those turn its LF into CR LF.
  const std::string_view shownScreen = run.screen;
  if (shownScreen.substr(0, screen.size()) != screen) {
    return sameBytes("terminal before the error report",
                     shownScreen.substr(0, std::min(shownScreen.size(), screen.size())), screen);
  }
  std::string reportLine(shownScreen.substr(screen.size()));
  // An error report ending in CR LF arrives as CR CR LF, because the terminal adds a CR before the
  // LF. Dropping the first of these three bytes restores CR LF for `isErrorReport`; any other
  // ending stays as it is.
  if (reportLine.size() >= 3 && reportLine.compare(reportLine.size() - 3, 3, "\r\r\n") == 0) {
    reportLine.erase(reportLine.size() - 3, 1);
  }
  return isErrorReport(reportLine, errorNumber);
}

std::string describeModes(const termios& modes) {
  char text[160];
  std::snprintf(text, sizeof text, "iflag %#o oflag %#o cflag %#o lflag %#o speed %u/%u cc",
                static_cast<unsigned>(modes.c_iflag), static_cast<unsigned>(modes.c_oflag),
                static_cast<unsigned>(modes.c_cflag), static_cast<unsigned>(modes.c_lflag),
                static_cast<unsigned>(cfgetispeed(&modes)),
                static_cast<unsigned>(cfgetospeed(&modes)));
  std::string described = text;
  for (cc_t character : modes.c_cc) {
    described += ' ';
    // `std::to_string` shows the control character as a number, so that unprintable ones stay
    // readable.
    described += std::to_string(character);
  }
  return described;
}

::testing::AssertionResult sameModes(const termios& actual, const termios& expected) {
  // Compares field by field, as padding in the structure could differ between equal modes. The
  // speeds are read through their accessors.
  if (actual.c_iflag == expected.c_iflag && actual.c_oflag == expected.c_oflag &&
      actual.c_cflag == expected.c_cflag && actual.c_lflag == expected.c_lflag &&
      std::memcmp(actual.c_cc, expected.c_cc, sizeof actual.c_cc) == 0 &&
      cfgetispeed(&actual) == cfgetispeed(&expected) &&
      cfgetospeed(&actual) == cfgetospeed(&expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "modes differ\n  actual:   " << describeModes(actual)
                                       << "\n  expected: " << describeModes(expected);
}

std::string sampleLastLine() {
  return screenText(cysteineLine(12));
}

WaitingProgram::WaitingProgram(const TerminalOptions& options) {
  // The samples must be in place before the session starts, since the program starts running in
  // that directory at once.
  directory_.copySamples();
  session_.emplace(directory_.path(), options);
}

::testing::AssertionResult WaitingProgram::waitForTheWait() {
  if (!session_->waitForScreen(sampleLastLine())) {
    return ::testing::AssertionFailure()
           << "no report; the terminal shows \"" << visibleBytes(session_->screen()) << "\"";
  }
  // Looked at only after the last line has appeared, because only then is a sleep on the keyboard
  // the final wait.
  if (!session_->waitForKeyWait()) {
    return ::testing::AssertionFailure() << "the program does not wait for a key";
  }
  return ::testing::AssertionSuccess();
}

std::string WaitingProgram::afterReport() const {
  const std::string last = sampleLastLine();
  const std::string& screen = session_->screen();
  const std::size_t at = screen.find(last);
  // Gives what follows the first appearance of the last line. Without a report the whole screen
  // comes back behind a marker, so that a comparison with the expected ending fails and shows why.
  return at == std::string::npos ? "(no report) " + screen : screen.substr(at + last.size());
}
