// The final wait for Enter: on a terminal, what typed keys do on the screen and how the wait
// ends; without one, the line read from standard input.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_runner.h"
#include "sample_report.h"
#include "screen_text.h"
#include "test_directory.h"
#include "whole_run.h"

namespace {

using std::chrono::milliseconds;

/// The last line of the sample report on the screen, without its line end.
const std::string kLastLine = screenText(cysteineLine(12));

/// A directory with the sample files and the program on a terminal, waiting for Enter.
class WaitingProgram {
 public:
  explicit WaitingProgram(const TerminalOptions& options = {}) {
    directory_.copySample("aminosav.txt");
    directory_.copySample("bsa.txt");
    session_.emplace(directory_.path(), options);
  }

  /// False when the report did not appear or the program does not read keys after it.
  ::testing::AssertionResult waitForTheWait() {
    if (!session_->waitForScreen(kLastLine)) {
      return ::testing::AssertionFailure()
             << "no report; the terminal shows \"" << visibleBytes(session_->screen()) << "\"";
    }
    if (!session_->waitForKeyMode()) {
      return ::testing::AssertionFailure() << "the program does not read single keys";
    }
    return ::testing::AssertionSuccess();
  }

  /// What the terminal shows after the text of the report's last line: its line end, then
  /// the echo of the final wait.
  std::string afterReport() const {
    const std::string& screen = session_->screen();
    const std::size_t at = screen.find(kLastLine);
    return at == std::string::npos ? "(no report) " + screen : screen.substr(at + kLastLine.size());
  }

  TerminalSession& session() { return *session_; }
  const TestDirectory& directory() const { return directory_; }

 private:
  TestDirectory directory_;
  std::optional<TerminalSession> session_;
};

struct KeysCase {
  std::string name;               ///< the test's name
  std::vector<std::string> keys;  ///< typed one after the other, each in one piece
  std::string echo;               ///< what the screen shows for them
  bool job_control = false;       ///< run as an interactive shell does, for the stop key
};

void PrintTo(const KeysCase& keys_case, std::ostream* out) {
  *out << keys_case.name;
}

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
  const std::string full_line = std::string(80, 'a') + "\r\n" + std::string(46, 'a');
  return {
      {"EchoesTypedCharacters", {"a", "b", " ", "c"}, "ab c"},
      {"KeepsAtMost126Characters", repeated("a", 130), full_line},
      {"BackspaceErasesTheLastCharacter", {"a", "b", "\x7F", "c", "\x08", "d"}, "ab\b \bc\b \bd"},
      {"BackspaceMakesRoomAgainAfter126Characters",
       joined({repeated("a", 126), {"b", "\x7F", "c", "d"}}), full_line + "\b \bc"},
      {"SwallowsCursorAndFunctionKeys",
       {"a", "\x1B[A", "b", "\x1BOP", "c", "\x1B[15~", "d", "\x1B[D", "e"},
       "abcde"},
      // é is one character and one column: the 80th here, and the 126th kept.
      {"TypedUtf8CharacterIsOneCharacter",
       joined({repeated("a", 79), {"\xC3\xA9"}, repeated("a", 46), {"b"}}),
       std::string(79, 'a') + "\xC3\xA9\r\n" + std::string(46, 'a')},
      {"BackspaceErasesTypedUtf8Character", {"\xC3\xA9", "\x7F", "x"}, "\xC3\xA9\b \bx"},
      {"IgnoresControlZ", {"a", "\x1A", "b"}, "ab", true},
  };
}

class FinalWaitKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(FinalWaitKeysTest, EchoesKeysAndEndsWithEnter) {
  const KeysCase& keys_case = GetParam();
  TerminalOptions options;
  options.job_control = keys_case.job_control;
  WaitingProgram program(options);
  ASSERT_TRUE(program.waitForTheWait());

  for (const std::string& key : keys_case.keys) {
    program.session().type(key);
    // Each key arrives on its own, as typed by hand.
    program.session().idle(milliseconds(5));
  }
  program.session().type("\r");
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.exited && end.exit_code == 0) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\n" + keys_case.echo + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Keys, FinalWaitKeysTest, ::testing::ValuesIn(keysCases()),
                         [](const ::testing::TestParamInfo<KeysCase>& info) {
                           return info.param.name;
                         });

// Ctrl-C reaches the program as SIGINT through the terminal.
TEST(FinalWaitTest, ControlCEndsWithCaretCAndExitCode255) {
  WaitingProgram program;
  ASSERT_TRUE(program.waitForTheWait());

  const std::size_t before = program.session().screen().size();
  program.session().type("ab");
  ASSERT_TRUE(program.session().waitForScreen("ab", before));
  program.session().type("\x03");
  const ProgramEnd& end = program.session().waitForEnd();

  EXPECT_TRUE(end.exited && end.exit_code == 255) << end.describe();
  EXPECT_EQ(visibleBytes(program.afterReport()), visibleBytes("\r\nab^C\r\n"));
  EXPECT_EQ(visibleBytes(program.directory().readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
}

struct InputCase {
  std::string name;    ///< the test's name
  StandardInput kind;  ///< what standard input is
  std::string input;   ///< the bytes of the pipe
};

void PrintTo(const InputCase& input_case, std::ostream* out) {
  *out << input_case.name;
}

class FinalWaitInputTest : public ::testing::TestWithParam<InputCase> {};

// Without a terminal the wait reads standard input up to a line end or its end, and echoes
// nothing: standard output holds the report alone.
TEST_P(FinalWaitInputTest, EndsWithoutEcho) {
  const InputCase& input_case = GetParam();
  TestDirectory directory;
  directory.copySample("aminosav.txt");
  directory.copySample("bsa.txt");
  PipeOptions options;
  options.standard_input = input_case.kind;

  const PipeRun run = runWithoutTerminal(directory.path(), input_case.input, options);

  EXPECT_TRUE(run.end.exited && run.end.exit_code == 0) << run.end.describe();
  EXPECT_EQ(visibleBytes(run.output), visibleBytes(screenText(sampleReport())));
  EXPECT_EQ(visibleBytes(run.error_output), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FinalWaitInputTest,
    ::testing::Values(InputCase{"LineFeed", StandardInput::kPipe, "\n"},
                      InputCase{"CarriageReturn", StandardInput::kPipe, "\r"},
                      InputCase{"TextAndLineEnd", StandardInput::kPipe, "some text\r\n"},
                      InputCase{"TextWithoutLineEnd", StandardInput::kPipe, "some text"},
                      InputCase{"EmptyPipe", StandardInput::kPipe, ""},
                      InputCase{"NullDevice", StandardInput::kNullDevice, ""},
                      InputCase{"Closed", StandardInput::kClosed, ""}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });

// Typed text without a line end does not end the wait; the line end does.
TEST(FinalWaitTest, WithoutTerminalWaitsForTheLineEnd) {
  TestDirectory directory;
  directory.copySample("aminosav.txt");
  directory.copySample("bsa.txt");
  PipeSession session(directory.path());

  ASSERT_TRUE(session.waitForScreen(kLastLine)) << visibleBytes(session.screen());
  session.writeInput("abc");
  session.idle(milliseconds(300));
  EXPECT_TRUE(session.running());
  session.writeInput("\n");
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exit_code == 0) << end.describe();
  EXPECT_EQ(visibleBytes(session.screen()), visibleBytes(screenText(sampleReport())));
}

}  // namespace
