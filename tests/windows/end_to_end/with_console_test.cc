// The Windows program under wine with a console: wine makes the test's pseudo-terminal the
// program's console (see `ConsoleRun`).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/console_run.h"
#include "support/error_report.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/terminal_emulator.h"

namespace {

/// The rows that code page 852 lines take on the PC's display, `columns` wide, as the console
/// shows them: a longer line goes on in the next row, and one exactly as wide as the display
/// is followed by an empty row, since the cursor moves on past the last column at once.
std::vector<std::string> rowsOnDisplay(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    do {
      rows.push_back(screenText(line.substr(start, columns)));
      start += columns;
    } while (!line.empty() && start <= line.size());
  }
  return rows;
}

}  // namespace

TEST(WithConsole, ShowsTheSectionsWithTheirAccentedLettersAndEnterEndsWithZero) {
  TestDirectory folder;
  folder.copySamples();
  ConsoleRun run(folder, 80, 25);
  ASSERT_TRUE(waitForFinalWait(run, folder, 25));
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screen().text();
  EXPECT_EQ(run.screen().unknown(), "");
}

TEST(WithConsole, FinalWaitEchoesTypedCharactersAndBackspaceErasesThem) {
  TestDirectory folder;
  folder.copySamples();
  ConsoleRun run(folder, 80, 25);
  ASSERT_TRUE(waitForFinalWait(run, folder, 25));
  run.type("abc");
  ASSERT_TRUE(run.waitForCursorRow("abc", 3)) << run.screen().text();
  run.type("\x7f");
  ASSERT_TRUE(run.waitForCursorRow("ab", 2)) << run.screen().text();
  // A cursor key and a function key give no character; an accented letter is one.
  run.type("\x1b[A");
  run.type("\x1bOP");
  run.type("\xc3\xa9");
  ASSERT_TRUE(run.waitForCursorRow("ab\xc3\xa9", 3)) << run.screen().text();
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screen().text();
  // Enter's CR LF scrolled the typed line up by one row.
  EXPECT_EQ(run.screen().row(23), "ab\xc3\xa9");
  EXPECT_EQ(run.screen().row(22), sampleScreen(25)[23]);
}

TEST(WithConsole, CtrlCEndsTheFinalWaitWith255AndShowsTheBreak) {
  TestDirectory folder;
  folder.copySamples();
  ConsoleRun run(folder, 80, 25);
  ASSERT_TRUE(waitForFinalWait(run, folder, 25));
  run.type("xy");
  ASSERT_TRUE(run.waitForCursorRow("xy", 2)) << run.screen().text();
  run.type("\x03");
  EXPECT_EQ(run.waitForExit(), 255) << run.screen().text();
  EXPECT_EQ(run.screen().row(23), "xy^C") << run.screen().text();
  EXPECT_EQ(run.screen().text().find("Runtime error"), std::string::npos);
  // The result file had been closed before the wait.
  EXPECT_EQ(folder.contentsOf("eredmeny.txt"), resultFile(kSampleFormula));
}

TEST(WithConsole, LinesWrapAtTheConsolesWidthAndOneAsWideIsFollowedByAnEmptyRow) {
  for (unsigned short columns : {80, 41}) {
    TestDirectory folder;
    // "Alanin 89", the second line of the listing, becomes as wide as the console.
    const std::string longName(columns - 3, '\x82');
    folder.writeFile("aminosav.txt", sampleTableWithNames({{"Alanin", longName}}));
    folder.copySample("bsa.txt");
    std::vector<std::string> lines = splitLines(sampleReport());
    lines[2] = longName + " 89";
    lines.emplace_back();  // the row of the cursor
    ConsoleRun run(folder, columns, 40);
    const std::vector<std::string> expected = rowsOnDisplay(lines, columns);
    ASSERT_TRUE(run.waitForRows(expected)) << columns << " columns:\n" << run.screen().text();
    EXPECT_EQ(expected[3], "");
    run.type("\r");
    EXPECT_EQ(run.waitForExit(), 0);
  }
}

TEST(WithConsole, ErrorReportStandsAtTheCursorUnderTheLinesShown) {
  TestDirectory folder;
  folder.copySample("aminosav.txt");
  ConsoleRun run(folder, 80, 30);
  // The console is the program's own: the report waits for Enter (see own_console_test.cc).
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 2) << run.screen().text();
  const std::vector<std::string> lines = splitLines(screenUpToFormula());
  std::vector<std::string> shown = run.screen().rows();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(shown[i], screenText(lines[i])) << "row " << i;
  }
  EXPECT_TRUE(isErrorReport(shown[lines.size()] + "\r\n", 2)) << run.screen().text();
}
