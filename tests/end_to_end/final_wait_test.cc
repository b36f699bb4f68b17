// The final wait for Enter: on a terminal, what typed keys do on the screen and how the wait
// ends; without one, the line read from standard input.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/terminal_emulator.h"
#include "support/test_directory.h"

namespace {

struct KeysCase {
  std::string name;               ///< the test's name
  std::vector<std::string> keys;  ///< typed one after the other, each in one piece
  std::string echo;               ///< what the screen shows for them
  bool jobControl = false;        ///< run as an interactive shell does, for the stop key
};

std::vector<std::string> repeated(std::string_view key, int times) {
  std::vector<std::string> keys(static_cast<std::size_t>(times), std::string(key));
  return keys;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The echo starts in the leftmost column, right after the report's last line; a character in
// column 80 is followed by the program's own CR LF.
std::vector<KeysCase> keysCases() {
  const std::string fullLine = std::string(80, 'a') + "\r\n" + std::string(46, 'a');
  std::vector<std::string> markedLetters;
  std::string markedEcho;
  for (int i = 0; i < 126; ++i) {
    markedLetters.insert(markedLetters.end(), {"x", "\xCC\x81"});
    markedEcho += i == 79 ? "x\r\n\x1B[A\x1B[80Gx\xCC\x81\r\n" : "x\xCC\x81";
  }
  markedLetters.emplace_back("y");  // the 127th character
  return {
      {"EchoesTypedCharacters", {"a", "b", " ", "c"}, "ab c"},
      {"KeepsAtMost126Characters", repeated("a", 130), fullLine},
      {"BackspaceErasesTheLastCharacter", {"a", "b", "\x7F", "c", "\x08", "d"}, "ab\b \bc\b \bd"},
      {"BackspaceMakesRoomAgainAfter126Characters",
       joined({repeated("a", 126), {"b", "\x7F", "c", "d"}}), fullLine + "\b \bc"},
      {"SwallowsCursorAndFunctionKeys",
       {"a", "\x1B[A", "b", "\x1BOP", "c", "\x1B[15~", "d", "\x1B[D", "e"},
       "abcde"},
      // é is one character and one column: the 80th here, and the 126th kept.
      {"TypedUtf8CharacterIsOneCharacter",
       joined({repeated("a", 79), {"\xC3\xA9"}, repeated("a", 46), {"b"}}),
       std::string(79, 'a') + "\xC3\xA9\r\n" + std::string(46, 'a')},
      {"BackspaceErasesTypedUtf8Character", {"\xC3\xA9", "\x7F", "x"}, "\xC3\xA9\b \bx"},
      {"IgnoresControlZ", {"a", "\x1A", "b"}, "ab", true},
      // C1 control characters: U+0085 and a lone ST (U+009C) are no key; U+009B is CSI, and
      // U+009D an OSC, which terminals send as C1 controls too.
      {"IgnoresTypedC1Controls", {"a", "\xC2\x85", "b", "\xC2\x9C", "c"}, "abc"},
      {"IgnoresC1Sequences",
       {"a", std::string("\xC2\x9B") + "1;5C", "b", std::string("\xC2\x9D") + "0;title\xC2\x9C",
        "c", std::string("\xC2\x9D") + "0;t\x07", "d"},
       "abcd"},
      {"KeepsNoTypedC1Control", {"a", "\xC2\x9B", "\x7F", "\x7F", "b"}, "a\b \bb"},
      // A double-width character, CJK or emoji, takes two columns and is one character.
      {"BackspaceErasesDoubleWidthCharacterWhole",
       {"\xE6\x97\xA5", "\x7F", "x"},
       "\xE6\x97\xA5\b\b  \b\bx"},
      {"BackspaceErasesEmojiWhole",
       {"\xF0\x9F\x98\x80", "\x7F", "x"},
       "\xF0\x9F\x98\x80\b\b  \b\bx"},
      {"DoubleWidthCharacterIsOneOfThe126", joined({repeated("a", 125), {"\xE6\x97\xA5", "b"}}),
       std::string(80, 'a') + "\r\n" + std::string(45, 'a') + "\xE6\x97\xA5"},
      // What a terminal sends that no key is: a mouse report, and replies to queries (a colour
      // by OSC, a setting by DCS, an image's status by APC).
      {"IgnoresAMouseReportWhole", {"a", "\x1B[M !!", "b", "\x1B[M\xFF\xFF\xFF", "c"}, "abc"},
      // Mode 1005 sends a field past 95 as a UTF-8 character: column 128 here.
      {"IgnoresAMouseReportOfUtf8Fields", {"a", "\x1B[M \xC2\xA0!", "b"}, "ab"},
      // A string that a terminal sends holds no line end: the Enter typed after the cut-short
      // strings ends the wait.
      {"EnterEndsAStringCutShort", {"a", "\x1BPab"}, "a"},
      {"EnterEndsAnOscCutShort", {"a", "\x1B]0;ab"}, "a"},
      {"IgnoresTerminalRepliesWhole",
       {"a", "\x1B]11;rgb:ffff/ffff/ffff\x07", "b", "\x1BP1$r0m\x1B\\", "c", "\x1B_Gi=1;OK\x1B\\",
        "d"},
       "abcd"},
      // A combining mark takes no column: it joins the character before it and goes with it.
      {"BackspaceErasesACharacterWithItsCombiningMark",
       {"e", "\xCC\x81", "\x7F", "\x7F", "a"},
       "e\xCC\x81\b \ba"},
      // Nor is it one of the 126. On the character in the rightmost column, after which the
      // cursor went on, it is shown by writing that character again with it.
      {"CharactersOfNoColumnsAreNotCounted", markedLetters, markedEcho},
      // The parts of an emoji joined by a zero-width joiner, erased one by one: the part after
      // the joiner by its columns' number, since the terminal may show both parts in two
      // columns; the first by moving back over it.
      {"BackspaceErasesAJoinedEmojiSequenceAsItsParts",
       {"a", "\xF0\x9F\x91\xA8", "\xE2\x80\x8D", "\xF0\x9F\x91\xA9", "\x7F", "\x7F", "b"},
       "a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\x1B[4G  \x1B[4G\b\b  \b\bb"},
      // In the rightmost column there is room for one column only: the character goes to the
      // next row.
      {"DoubleWidthCharacterInTheRightmostColumnStartsTheNextRow",
       joined({repeated("a", 79), {"\xE6\x97\xA5", "b"}}),
       std::string(79, 'a') + "\r\n\xE6\x97\xA5" + "b"},
  };
}

class FinalWaitKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(FinalWaitKeysTest, EchoesKeysAndEndsWithEnter) {
  const KeysCase& keysCase = GetParam();
  TerminalOptions options;
  options.jobControl = keysCase.jobControl;
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());

  // Each key arrives on its own, as typed by hand.
  for (const std::string& key : keysCase.keys) {
    ASSERT_TRUE(program.session().typeKey(key)) << "the program does not read the key";
  }
  program.session().type("\r");
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\n" + keysCase.echo + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Keys, FinalWaitKeysTest, ::testing::ValuesIn(keysCases()), CaseName());

// Enter as terminals send it in sequences: kitty's keyboard protocol, xterm's keys with
// modifiers, and the numeric pad in its application mode.
TEST(FinalWaitTest, EnterAsASequenceEndsTheWait) {
  for (const char* enter : {"\x1B[13u", "\x1B[13;2u", "\x1B[27;5;13~", "\x1BOM"}) {
    SCOPED_TRACE(visibleBytes(enter));
    WaitingProgram program;
    ASSERT_TRUE(program.waitForTheWait());
    ASSERT_TRUE(program.session().typeKey("ab"));
    program.session().type(enter);
    const ProgramEnd& end = program.session().waitForEnd();

    EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
    EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\nab\r\n"));
  }
}

// A sequence whose bytes come in pieces far apart, as over a slow connection, is joined: none
// of its bytes is echoed. Only a lone ESC is known by the pause after it.
TEST(FinalWaitTest, SequencesInPiecesEchoNothing) {
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();
  const std::vector<std::vector<std::string>> sequences = {
      {"\x1B[", "1;5", "C"},
      {"\x1B]0;ti", "tle\x07"},
      {"\x1BP1$r", "0m\x1B", "\\"},
      {"\x1B[M", " \xC2", "\xA0!"},
      {"\xC2",
       "\x9B"
       "2",
       "~"},
  };
  for (const auto& pieces : sequences) {
    ASSERT_TRUE(session.typeKey("a"));
    for (const std::string& piece : pieces) {
      ASSERT_TRUE(session.typeKey(piece));
      // The pause between the pieces, longer than a lone ESC's: what the test is about, not a
      // wait for the program.
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
  }
  ASSERT_TRUE(session.typeKey("\x1B"));
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  session.type("b\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\naaaaab\r\n"));
}

// The window is made narrower during the final wait: the echo wraps at its new width, and the
// character that fills the row moves the cursor on at once.
TEST(FinalWaitTest, EchoFollowsTheWindowsNewWidth) {
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();

  ASSERT_TRUE(session.resize(40, 25));
  ASSERT_TRUE(session.waitForSignalTaken(SIGWINCH));
  const std::string row(40, 'x');
  session.type(row);
  ASSERT_TRUE(session.waitForScreen(row));
  session.type("y\r");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\n" + row + "\r\ny\r\n"));
}

// A terminal that rewraps its rows when its window is resized (tmux, VTE, kitty) moves the typed
// text; one that does not (xterm) cuts it. Either way, after the window is made narrower, the
// typed line is shown afresh from the next row at the new width, and Backspace erases there.
TEST(FinalWaitTest, AfterANarrowingBackspaceErasesWhereTheTextShows) {
  for (bool rewrap : {true, false}) {
    SCOPED_TRACE(rewrap ? "rewrapping" : "cutting");
    WaitingProgram program;
    ASSERT_TRUE(program.waitForTheWait());
    TerminalSession& session = program.session();
    TerminalEmulator terminal(80, 25, true);
    std::size_t fed = 0;
    auto feedNew = [&] {
      terminal.feed(std::string_view(session.screen()).substr(fed));
      fed = session.screen().size();
    };
    std::string typed;
    for (int i = 0; i < 5; ++i) {
      typed += "abcdefghij";
    }
    session.type(typed);
    ASSERT_TRUE(session.waitForScreen(typed));
    feedNew();
    ASSERT_TRUE(session.resize(30, 25));
    ASSERT_TRUE(session.waitForSignalTaken(SIGWINCH));
    terminal.resize(30, 25, rewrap);
    // Back over the row's start, as the terminal now shows it.
    for (int i = 0; i < 25; ++i) {
      ASSERT_TRUE(session.typeKey("\x7F"));
    }
    session.type("XY");
    ASSERT_TRUE(session.waitForScreen("XY", fed));
    feedNew();

    const int row = terminal.cursorRow();
    EXPECT_EQ(terminal.row(row), typed.substr(0, 25) + "XY") << terminal.text();
    EXPECT_EQ(terminal.cursorColumn(), 27) << terminal.text();
    EXPECT_EQ(terminal.row(row + 1), "") << terminal.text();
    EXPECT_EQ(terminal.unknown(), "");
    session.type("\r");
    const ProgramEnd& end = session.waitForEnd();
    EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  }
}

// Ctrl-C reaches the program as SIGINT through the terminal.
TEST(FinalWaitTest, ControlCEndsWithCaretCAndExitCode255) {
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());

  const std::size_t before = program.session().screen().size();
  program.session().type("ab");
  ASSERT_TRUE(program.session().waitForScreen("ab", before));
  program.session().type("\x03");
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\nab^C\r\n"));
  EXPECT_EQ(visibleBytes(program.directory().readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
}

struct BlockedEchoCase {
  std::string name;  ///< the test's name
  bool stopOutput;   ///< output stopped as by Ctrl-S; else a terminal whose reader stopped reading
  bool typeBreak;    ///< the break typed as Ctrl-C; else SIGINT sent from outside, as by kill
};

class BlockedEchoTest : public ::testing::TestWithParam<BlockedEchoCase> {};

// A key's echo waits on a terminal that takes no output: one break ends the run, and the
// terminal gets its modes back. The program's "^C" has nowhere to go then, so no write may wait
// for it. A typed Ctrl-C also lets the kernel throw away what the terminal held for its reader.
TEST_P(BlockedEchoTest, OneBreakEndsTheRunWith255) {
  const BlockedEchoCase& blocked = GetParam();
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());
  TerminalSession& session = program.session();
  if (blocked.stopOutput) {
    ASSERT_TRUE(session.stopOutput());
  } else {
    session.stopReading();
  }

  // A key's echo, until one waits: a terminal whose reader stopped may take a few more bytes
  // after it has first been filled, so then it is filled again and the next key typed.
  ASSERT_TRUE(session.waitUntil([&] {
    if (session.waitsWriting()) {
      return true;
    }
    if (session.waitsForKey()) {
      if (!blocked.stopOutput) {
        session.fillTerminal();
      }
      session.type("a");
    }
    return false;
  })) << "no echo waits";
  if (blocked.typeBreak) {
    session.type("\x03");
  } else {
    session.sendSignal(SIGINT);
  }
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
}

INSTANTIATE_TEST_SUITE_P(Terminals, BlockedEchoTest,
                         ::testing::Values(BlockedEchoCase{"ReaderStoppedBreakSent", false, false},
                                           BlockedEchoCase{"ReaderStoppedBreakTyped", false, true},
                                           BlockedEchoCase{"OutputStoppedBreakSent", true, false},
                                           BlockedEchoCase{"OutputStoppedBreakTyped", true, true}),
                         CaseName());

struct InputCase {
  std::string name;     ///< the test's name
  StandardStream kind;  ///< what standard input is
  std::string input;    ///< the bytes of the pipe
};

class FinalWaitInputTest : public ::testing::TestWithParam<InputCase> {};

// Without a terminal the wait reads standard input up to a line end or its end, and echoes
// nothing: standard output holds the report alone.
TEST_P(FinalWaitInputTest, EndsWithoutEcho) {
  const InputCase& inputCase = GetParam();
  TestDirectory directory;
  directory.copySamples();
  PipeOptions options;
  options.input = inputCase.kind;

  const PipeRun run = runWithoutTerminal(directory.path(), inputCase.input, options);

  EXPECT_TRUE(run.end.exited && run.end.exitCode == 0) << run.end.describe();
  EXPECT_EQ(visibleBytes(run.output), visibleBytes(screenText(sampleReport())));
  EXPECT_EQ(visibleBytes(run.errorOutput), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FinalWaitInputTest,
    ::testing::Values(InputCase{"LineFeed", StandardStream::pipe, "\n"},
                      InputCase{"CarriageReturn", StandardStream::pipe, "\r"},
                      InputCase{"TextAndLineEnd", StandardStream::pipe, "some text\r\n"},
                      InputCase{"TextWithoutLineEnd", StandardStream::pipe, "some text"},
                      InputCase{"EmptyPipe", StandardStream::pipe, ""},
                      InputCase{"NullDevice", StandardStream::nullDevice, ""},
                      InputCase{"Closed", StandardStream::closed, ""}),
    CaseName());

// Typed text without a line end does not end the wait; the line end does.
TEST(FinalWaitTest, WithoutTerminalWaitsForTheLineEnd) {
  TestDirectory directory;
  directory.copySamples();
  PipeSession session(directory.path());

  ASSERT_TRUE(session.waitForScreen(sampleLastLine())) << visibleBytes(session.screen());
  ASSERT_TRUE(session.waitForKeyWait());
  const std::uint64_t readBefore = session.bytesRead();
  session.writeInput("abc");
  ASSERT_TRUE(session.waitForBytesRead(readBefore + 3));
  // It has read the text, and waits on for the line end.
  EXPECT_TRUE(session.waitForKeyWait());
  session.writeInput("\n");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
  EXPECT_EQ(visibleBytes(session.screen()), visibleBytes(screenText(sampleReport())));
}

}  // namespace
