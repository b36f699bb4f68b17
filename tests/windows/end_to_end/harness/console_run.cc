/*
 * Runs the program on a terminal and judges it by the emulated screen. Each wait on the screen
 * goes through `waitFor`, which first feeds the emulator what the terminal has newly received and
 * then tries the condition. The sample functions build the expected screen from the report and
 * wait for it.
 */
#include "console_run.h"

#include "support/sample_report.h"
#include "support/screen_text.h"

bool ConsoleRun::waitFor(const std::function<bool(const TerminalEmulator&)>& condition) {
  return program_.waitFor([&] {
    update();
    return condition(screen_);
  });
}

bool ConsoleRun::waitForRows(const std::vector<std::string>& rows) {
  return waitFor([&](const TerminalEmulator& screen) {
    // The comparison runs over the length of `rows`, which must not exceed the screen's; rows
    // further down are not looked at.
    std::vector<std::string> shown = screen.rows();
    return std::equal(rows.begin(), rows.end(), shown.begin());
  });
}

bool ConsoleRun::waitForCursorRow(const std::string& text, int column) {
  return waitFor([&](const TerminalEmulator& screen) {
    return screen.row(screen.cursorRow()) == text && screen.cursorColumn() == column;
  });
}

void ConsoleRun::type(std::string_view keys) {
  // A failed assertion returns from this method only: the keys are not written, but the calling
  // test goes on.
  ASSERT_TRUE(program_.waitFor([&] { return program_.terminalTakesKeys(); }))
      << "the console does not read keys";
  program_.writeInput(keys);
}

int ConsoleRun::waitForExit() {
  int code = program_.waitForExit();
  // Output collected during the wait for the end has not reached the emulator yet.
  update();
  return code;
}

void ConsoleRun::update() {
  // The emulator keeps its state, so each byte must go in once: with 100 bytes fed and 130
  // received, only the last 30 follow.
  screen_.feed(std::string_view(program_.output()).substr(fed_));
  fed_ = program_.output().size();
}

std::vector<std::string> sampleScreen(std::size_t rows) {
  std::vector<std::string> shown;
  for (const std::string& line : splitLines(sampleReport())) {
    shown.push_back(screenText(line));
  }
  shown.emplace_back();
  // On 25 rows, 30 report lines and the empty row make 31, so the first 6 go.
  if (shown.size() > rows) {
    shown.erase(shown.begin(), shown.end() - static_cast<std::ptrdiff_t>(rows));
  }
  return shown;
}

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
