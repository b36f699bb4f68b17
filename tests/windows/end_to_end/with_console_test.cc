// The Windows program under wine with a console: wine makes the test's pseudo-terminal the
// program's console and draws the console's screen buffer on it with moves of its own, so the
// tests look at what the terminal shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/wine_run.h"
#include "support/error_report.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/terminal_emulator.h"

namespace {

/// The program on a pseudo-terminal of the test's own, and the terminal's screen.
class ConsoleRun {
 public:
  ConsoleRun(const TestDirectory& folder, unsigned short columns, unsigned short rows)
      : program_(folder, true, columns, rows), screen_(columns, rows) {}

  /// Waits until the screen holds what `condition` looks for.
  bool waitFor(const std::function<bool(const TerminalEmulator&)>& condition) {
    return program_.waitFor([&] {
      update();
      return condition(screen_);
    });
  }

  /// Waits until the screen shows exactly these rows, from the top.
  bool waitForRows(const std::vector<std::string>& rows) {
    return waitFor([&](const TerminalEmulator& screen) {
      std::vector<std::string> shown = screen.rows();
      return std::equal(rows.begin(), rows.end(), shown.begin());
    });
  }

  /// Waits until the row of the cursor shows exactly `text`, the cursor right after it.
  bool waitForCursorRow(const std::string& text, int column) {
    return waitFor([&](const TerminalEmulator& screen) {
      return screen.row(screen.cursorRow()) == text && screen.cursorColumn() == column;
    });
  }

  /// Types keys, once the console takes them one by one: before that the terminal would take
  /// them a line at a time and echo them itself.
  void type(std::string_view keys) {
    ASSERT_TRUE(program_.waitFor([&] { return program_.terminalTakesKeys(); }))
        << "the console does not read keys";
    program_.writeInput(keys);
  }

  int waitForExit() {
    int code = program_.waitForExit();
    update();
    return code;
  }

  const TerminalEmulator& screen() const { return screen_; }
  const std::string& errorOutput() const { return program_.errorOutput(); }

 private:
  void update() {
    screen_.feed(std::string_view(program_.output()).substr(fed_));
    fed_ = program_.output().size();
  }

  WineRun program_;
  TerminalEmulator screen_;
  std::size_t fed_ = 0;
};

/// The screen of a sample run waiting for Enter, as the console shows it: the report's last
/// lines, scrolled up on a console of `rows` rows, and the cursor's empty row under them.
std::vector<std::string> sampleScreen(std::size_t rows) {
  std::vector<std::string> shown;
  for (const std::string& line : splitLines(sampleReport())) {
    shown.push_back(screenText(line));
  }
  shown.emplace_back();
  if (shown.size() > rows) {
    shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(rows));
  }
  return shown;
}

/// Waits until a run on the sample files waits for Enter: the whole report on the screen of
/// `rows` rows, the cursor at the start of the row under it, and the result file complete,
/// as it is once closed right before the wait.
::testing::AssertionResult waitForFinalWait(ConsoleRun& run, const TestDirectory& folder,
                                            int rows) {
  const std::vector<std::string> expected = sampleScreen(rows);
  const std::string sampleResult = resultFile(kSampleFormula);
  bool waiting = run.waitFor([&](const TerminalEmulator& screen) {
    return screen.rows() == expected && screen.cursorRow() == rows - 1 &&
           screen.cursorColumn() == 0 && folder.contentsOf("eredmeny.txt") == sampleResult;
  });
  if (waiting) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "not waiting for Enter; the screen, cursor at " << run.screen().cursorColumn() << ","
         << run.screen().cursorRow() << ":\n"
         << run.screen().text() << "eredmeny.txt:\n"
         << folder.contentsOf("eredmeny.txt") << run.errorOutput();
}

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
  EXPECT_EQ(run.waitForExit(), 2) << run.screen().text();
  const std::vector<std::string> lines = splitLines(screenUpToFormula());
  std::vector<std::string> shown = run.screen().rows();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(shown[i], screenText(lines[i])) << "row " << i;
  }
  EXPECT_TRUE(isErrorReport(shown[lines.size()] + "\r\n", 2)) << run.screen().text();
}
