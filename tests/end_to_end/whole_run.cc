/*
 * Runs the program once to its end, on pipes or on a terminal, and judges what it showed. The run
 * is gathered first, as screen, output, error output and ending, and the checks then work on that
 * record alone, so they need no live session. An expected error number of 0 stands for a run that
 * ends with Enter; any other number is both the expected exit code and the number in the error
 * report. The checks return assertion results whose text shows the bytes or modes that differ.
 */
#include "whole_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <regex>

#include "sample_report.h"
#include "screen_text.h"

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
  // One line end at most is dropped, so "a\r\nb\r\n" gives "b", while "a\r\n\r\n" gives an empty
  // line. Text without a line end comes back whole.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") {
    text.remove_suffix(2);
  }
  const std::size_t line_end = text.rfind("\r\n");
  return std::string(line_end == std::string_view::npos ? text : text.substr(line_end + 2));
}

}  // namespace

// GoogleTest accepts only letters, digits and underscores in the names of parameterized tests, so
// these have no spaces or hyphens.
std::string terminalName(Terminal terminal) {
  switch (terminal) {
    case Terminal::kNone:
      return "NoTerminal";
    case Terminal::kPseudo:
      return "Terminal";
    case Terminal::kOutputRedirected:
      return "TerminalOutputRedirected";
  }
  return "";
}

// GoogleTest finds this by argument-dependent lookup and prints the name where a parameter is
// shown.
void PrintTo(Terminal terminal, std::ostream* out) {
  *out << terminalName(terminal);
}

WholeRun runToEnd(const TestDirectory& directory, Terminal terminal, std::string_view report,
                  int error_number, const ProgramEnvironment& environment) {
  WholeRun run;
  if (terminal == Terminal::kNone) {
    PipeOptions pipe_options;
    pipe_options.environment = environment;
    // The line end answers the final wait; a run that is to stop with an error gets empty input.
    const PipeRun pipe_run =
        runWithoutTerminal(directory.path(), error_number == 0 ? "\n" : "", pipe_options);
    run.end = pipe_run.end;
    run.screen = pipe_run.output;
    run.output = pipe_run.output;
    run.error_output = pipe_run.error_output;
    return run;
  }
  TerminalOptions options;
  options.standard_output_to_pipe = terminal == Terminal::kOutputRedirected;
  options.environment = environment;
  TerminalSession session(directory.path(), options);
  // Enter only once the report's last line is out and the program reads keys. A program that
  // stopped earlier has ended by then, and the waits give up at once.
  const bool reported = session.waitForScreen(lastLine(screenText(report)));
  // Without a key wait nothing is typed, and the wait for the end below still has the full step
  // timeout.
  if (reported && error_number == 0 && session.waitForKeyMode()) {
    session.type("\r");
  }
  // A program that has not shown its report in all that time is not going to.
  run.end = session.waitForEnd(reported ? kStepTimeout : std::chrono::milliseconds(500));
  run.screen = session.screen();
  run.output = session.output();
  return run;
}

::testing::AssertionResult isErrorReport(std::string_view text, int error_number) {
  // The whole text has to match, so stray bytes before or after the report fail too.
  if (std::regex_match(text.begin(), text.end(), std::regex(errorReportPattern(error_number)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "not the error report of " << error_number << ": \"" << visibleBytes(text) << "\"";
}

::testing::AssertionResult showedReport(const WholeRun& run, Terminal terminal,
                                        std::string_view report, int error_number) {
  if (!run.end.exited || run.end.exit_code != error_number) {
    return ::testing::AssertionFailure()
           << "expected exit code " << error_number << ", got " << run.end.describe()
           << "\n  screen: \"" << visibleBytes(run.screen) << "\"\n  output: \""
           << visibleBytes(run.output) << "\"";
  }
  const std::string shown = screenText(report);
  if (terminal == Terminal::kNone) {
    if (!run.error_output.empty()) {
      return ::testing::AssertionFailure()
             << "standard error is not empty: \"" << visibleBytes(run.error_output) << "\"";
    }
    if (error_number == 0) {
      return sameBytes("standard output", run.output, shown);
    }
    const std::string_view output = run.output;
    // A shorter output fails here as well, which keeps the substr below from starting past the end
    // and throwing.
    if (output.substr(0, shown.size()) != shown) {
      return sameBytes("standard output before the error report",
                       output.substr(0, std::min(output.size(), shown.size())), shown);
    }
    return isErrorReport(output.substr(shown.size()), error_number);
  }

  const std::string screen = std::string(kClearScreen) + shown;
  if (terminal == Terminal::kOutputRedirected || error_number == 0) {
    // After a run ended with Enter the screen has one more line end; after an error stop with
    // redirected output the report is in the pipe, and nothing may follow on the terminal.
    const std::string ending = error_number == 0 ? "\r\n" : "";
    ::testing::AssertionResult same = sameBytes("terminal", run.screen, screen + ending);
    if (!same) {
      return same;
    }
    if (terminal == Terminal::kPseudo || error_number == 0) {
      return sameBytes("standard output", run.output, "");
    }
    return isErrorReport(run.output, error_number);
  }
  // The report reaches the terminal after the program has given the terminal its modes back,
  // and those turn its LF into CR LF.
  const std::string_view shown_screen = run.screen;
  if (shown_screen.substr(0, screen.size()) != screen) {
    return sameBytes("terminal before the error report",
                     shown_screen.substr(0, std::min(shown_screen.size(), screen.size())), screen);
  }
  std::string report_line(shown_screen.substr(screen.size()));
  // A report ending in "\r\n" arrives as "\r\r\n"; taking out one CR restores the ending that the
  // pattern is matched against.
  if (report_line.size() >= 3 && report_line.compare(report_line.size() - 3, 3, "\r\r\n") == 0) {
    report_line.erase(report_line.size() - 3, 1);
  }
  return isErrorReport(report_line, error_number);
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
    // A cc_t is a character type, and to_string makes it a decimal number: Ctrl-C shows as 3, not
    // as a raw control byte.
    described += ' ';
    described += std::to_string(character);
  }
  return described;
}

::testing::AssertionResult sameModes(const termios& actual, const termios& expected) {
  // Compared field by field, since padding bytes in the structure could differ between equal
  // modes.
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
