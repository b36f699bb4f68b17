// A character beyond the first plane typed at the final wait on the console: an emoji, which
// the console gives as two UTF-16 surrogate units. It is one character of two cells, echoed
// whole, erased whole and never split at the row's end. (Characters of two cells within the
// first plane, such as CJK letters, wine's console keeps in one cell but the terminal shows in
// two, so it cannot show them as Windows does; the console cursor's unit tests cover them.)

#include <gtest/gtest.h>

#include <string>

#include "harness/console_run.h"

namespace {

/// U+1F600, typed on the terminal in UTF-8.
constexpr std::string_view kEmoji = "\xf0\x9f\x98\x80";

/// The emoji as wine's console shows it: each of its two units in a cell of its own, each as
/// U+FFFD on the terminal. Two cells, as on Windows.
const std::string kEmojiShown = "\xef\xbf\xbd\xef\xbf\xbd";

/// Backspace, as the terminal sends it.
constexpr std::string_view kBackspace = "\x7f";

}  // namespace

TEST(WideCharacters, EmojiIsEchoedInTwoCellsAndErasedWhole) {
  TestDirectory folder;
  folder.copySamples();
  ConsoleRun run(folder, 80, 25);
  ASSERT_TRUE(waitForFinalWait(run, folder, 25));
  run.type("a");
  run.type(kEmoji);
  run.type("b");
  ASSERT_TRUE(run.waitForCursorRow("a" + kEmojiShown + "b", 4)) << run.screen().text();
  run.type(kBackspace);
  ASSERT_TRUE(run.waitForCursorRow("a" + kEmojiShown, 3)) << run.screen().text();
  run.type(kBackspace);
  ASSERT_TRUE(run.waitForCursorRow("a", 1)) << run.screen().text();
  run.type("c");
  ASSERT_TRUE(run.waitForCursorRow("ac", 2)) << run.screen().text();
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screen().text();
}

TEST(WideCharacters, EmojiInTheLastColumnBeginsTheNextRowWhole) {
  TestDirectory folder;
  folder.copySamples();
  ConsoleRun run(folder, 80, 25);
  ASSERT_TRUE(waitForFinalWait(run, folder, 25));
  const std::string row(79, 'x');
  run.type(row);
  ASSERT_TRUE(run.waitForCursorRow(row, 79)) << run.screen().text();
  // The last cell stays empty; the emoji begins the next row, which scrolls the console up.
  run.type(kEmoji);
  ASSERT_TRUE(run.waitForCursorRow(kEmojiShown, 2)) << run.screen().text();
  EXPECT_EQ(run.screen().row(23), row);
  // Erased, the cursor goes back to the last cell of the row above, where it stood.
  run.type(kBackspace);
  ASSERT_TRUE(run.waitFor([&](const TerminalEmulator& screen) {
    return screen.row(24).empty() && screen.cursorRow() == 23 && screen.cursorColumn() == 79;
  })) << run.screen().text();
  run.type("y");
  ASSERT_TRUE(run.waitFor([&](const TerminalEmulator& screen) {
    return screen.row(23) == row + "y" && screen.cursorRow() == 24 && screen.cursorColumn() == 0;
  })) << run.screen().text();
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screen().text();
}
