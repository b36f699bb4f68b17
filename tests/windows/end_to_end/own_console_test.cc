// A console made for the program alone, as Windows makes one for a program started from
// Explorer, whose window closes as the program ends: the error report waits for Enter there.
// Wine makes the test's pseudo-terminal a console that the program has to itself.

#include <gtest/gtest.h>

#include <string>

#include "harness/console_run.h"
#include "support/error_report.h"
#include "support/sample_report.h"
#include "support/screen_text.h"

namespace {

/// Whether the screen shows the lines up to the title "4. feladat" and then the error report
/// of number 2, a file not found.
bool showsReportOfMissingProtein(const TerminalEmulator& screen) {
  const std::vector<std::string> lines = splitLines(screenUpToFormula());
  const std::vector<std::string> shown = screen.rows();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (shown[i] != screenText(lines[i])) {
      return false;
    }
  }
  return isErrorReport(shown[lines.size()] + "\r\n", 2);
}

}  // namespace

TEST(OwnConsole, ErrorReportWaitsForEnterOrABreakAndEndsWithTheErrorsNumber) {
  for (std::string_view key : {"\r", "\x03"}) {
    TestDirectory folder;
    folder.copySample("aminosav.txt");
    ConsoleRun run(folder, 80, 30);
    // The report shown and the console reading keys: the program waits for one.
    ASSERT_TRUE(run.waitFor([&](const TerminalEmulator& screen) {
      return showsReportOfMissingProtein(screen) && run.takesKeys();
    })) << run.screen().text();
    run.type(key);
    EXPECT_EQ(run.waitForExit(), 2) << run.screen().text();
    EXPECT_TRUE(showsReportOfMissingProtein(run.screen())) << run.screen().text();
  }
}

TEST(OwnConsole, ErrorReportToAFileEndsAtOnce) {
  TestDirectory folder;
  folder.copySample("aminosav.txt");
  WineRun program(folder, WineStreams::outputToFile);
  EXPECT_EQ(program.waitForExit(), 2);
  const std::string shown = screenUpToFormula();
  const std::string output = folder.contentsOf(kOutputFileName);
  ASSERT_EQ(output.substr(0, shown.size()), shown);
  EXPECT_TRUE(isErrorReport(output.substr(shown.size()), 2)) << output;
}
