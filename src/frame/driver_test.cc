#include "frame/driver.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform_assertions.h"
#include "support/frame_fixture.h"

namespace {

class DriverTest : public FrameFixture {
 protected:
  /// Starts the frame as a run does, then plays `keys` to the final wait.
  int finishWith(std::initializer_list<Key> keys) {
    fake.console.keys.assign(keys.begin(), keys.end());
    return exitCodeOf([&] {
      startProgram(frame);
      finishProgram(frame);
    });
  }
};

TEST_F(DriverTest, StartingTakesOverTheConsoleClearsItAndCreatesTheResultFile) {
  addFile("eredmeny.txt", "left over from the last run");
  startProgram(frame);
  EXPECT_EQ(fake.events, (EventLog{"start", "clear", "create eredmeny.txt"}));
  EXPECT_TRUE(frame.screen.isOpen);
  EXPECT_TRUE(frame.resultFile.isOpen);
  EXPECT_EQ(fake.files.files["eredmeny.txt"], "");
  EXPECT_EQ(fake.files.requests, (std::vector<std::string>{"create eredmeny.txt"}));
}

TEST_F(DriverTest, AResultFileThatCannotBeCreatedStopsTheRunAtOnce) {
  fake.files.openErrors["eredmeny.txt"] = kAccessDenied;
  EXPECT_EQ(exitCodeOf([&] { startProgram(frame); }), kAccessDenied);
  EXPECT_EQ(fake.console.clears, 1);
  EXPECT_EQ(fake.files.requests, (std::vector<std::string>{"create eredmeny.txt"}));
  EXPECT_TRUE(stoppedWith(fake, kAccessDenied));
  // The terminal is given back before the report is written.
  EXPECT_TRUE(
      hasInOrder(fake.events, {"clear", "create eredmeny.txt", "restore", "stdout", "exit 5"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 5");
}

TEST_F(DriverTest, FinishingClosesTheResultFileWaitsForEnterAndEndsWithZero) {
  fake.console.keys = {characterKey("x"), keyOf(KeyKind::enter)};
  startProgram(frame);
  writeText(frame, frame.resultFile, "3. feladat");
  endLine(frame, frame.resultFile);
  EXPECT_EQ(exitCodeOf([&] { finishProgram(frame); }), 0);
  EXPECT_EQ(fake.files.files["eredmeny.txt"], "3. feladat\r\n");
  EXPECT_EQ(fake.files.openCount(), 0);
  EXPECT_EQ(fake.console.screen, "x\r\n");
  EXPECT_EQ(fake.console.restores, 1);
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_TRUE(hasInOrder(fake.events, {"write 12", "close", "restore", "exit 0"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 0");
}

TEST_F(DriverTest, AFailedCloseStopsBeforeTheWait) {
  fake.console.keys = {keyOf(KeyKind::enter)};
  startProgram(frame);
  writeText(frame, frame.resultFile, "rest");
  fake.files.writeCapacity = 0;
  EXPECT_EQ(exitCodeOf([&] { finishProgram(frame); }), kDiskWriteError);
  EXPECT_EQ(fake.console.keysRead, 0);
}

TEST_F(DriverTest, TheFinalWaitEchoesKeepsAtMost126CharactersAndErases) {
  std::vector<Key> keys;
  keys.push_back(characterKey("a"));
  keys.push_back(characterKey("\xC3\xA1"));  // one character of the terminal's UTF-8
  keys.push_back(keyOf(KeyKind::ignored));   // a cursor key
  keys.push_back(keyOf(KeyKind::backspace));
  keys.push_back(keyOf(KeyKind::backspace));
  keys.push_back(keyOf(KeyKind::backspace));  // nothing left to erase
  for (int i = 0; i < 130; ++i) {
    keys.push_back(characterKey(std::string(1, static_cast<char>('0' + i % 10))));
  }
  keys.push_back(keyOf(KeyKind::backspace));
  keys.push_back(characterKey("z"));
  keys.push_back(keyOf(KeyKind::enter));
  keys.push_back(characterKey("after the end"));
  fake.console.keys.assign(keys.begin(), keys.end());
  startProgram(frame);
  EXPECT_EQ(exitCodeOf([&] { finishProgram(frame); }), 0);

  std::string typed;
  for (int i = 0; i < 126; ++i) {
    typed += static_cast<char>('0' + i % 10);
  }
  EXPECT_EQ(fake.console.screen, "a\xC3\xA1\b \b\b \b" + typed + "\b \bz\r\n");
  EXPECT_EQ(fake.console.keys.size(), 1u);
}

// A character of no columns (a combining mark) is part of the character before it: echoed with
// it, erased with it, and not one of the 126 kept characters. With no kept character before it,
// or after one that was not kept, it is ignored too.
TEST_F(DriverTest, CharactersOfNoColumnsJoinTheKeptCharacterBeforeThem) {
  Key mark = characterKey("\xcc\x81");
  mark.columns = 0;
  std::vector<Key> keys = {mark, characterKey("e"), mark, mark, keyOf(KeyKind::backspace), mark};
  for (int i = 0; i < 126; ++i) {
    keys.push_back(characterKey("x"));
    keys.push_back(mark);
  }
  keys.push_back(characterKey("y"));  // the 127th: not kept, and neither is its mark
  keys.push_back(mark);
  keys.push_back(keyOf(KeyKind::backspace));
  keys.push_back(mark);  // joins the last "x", the one now last
  keys.push_back(keyOf(KeyKind::enter));
  fake.console.keys.assign(keys.begin(), keys.end());
  startProgram(frame);
  EXPECT_EQ(exitCodeOf([&] { finishProgram(frame); }), 0);

  std::string typed;
  for (int i = 0; i < 126; ++i) {
    typed += "x\xcc\x81";
  }
  EXPECT_EQ(fake.console.screen, "e\xcc\x81\xcc\x81\b \b" + typed + "\b \b\xcc\x81\r\n");
}

TEST_F(DriverTest, TheEndOfTheKeyboardEndsTheWait) {
  EXPECT_EQ(finishWith({characterKey("a")}), 0);
  EXPECT_EQ(fake.console.screen, "a");
}

TEST_F(DriverTest, TheBreakKeyDuringTheWaitEndsWith255AfterTheEcho) {
  fake.console.breakAfterKeys = 3;
  EXPECT_EQ(finishWith({characterKey("a"), characterKey("b"), keyOf(KeyKind::ignored),
                        characterKey("c"), keyOf(KeyKind::enter)}),
            255);
  EXPECT_EQ(fake.console.screen, "ab^C\r\n");
  EXPECT_EQ(fake.console.discards, 1);
  EXPECT_TRUE(fake.console.keys.empty());
  EXPECT_EQ(fake.console.restores, 1);
  EXPECT_EQ(fake.process.standardOutput, "");
  // The "^C" is shown before the terminal is given back.
  EXPECT_TRUE(hasInOrder(fake.events, {"discard", "show", "restore", "exit 255"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 255");
  // The result file was complete and closed before the wait.
  EXPECT_EQ(fake.files.openCount(), 0);
}

}  // namespace
