// The break key while the result file is written and closed: its last block goes out when the
// file is closed, after the report's last line is on the screen. A write or close of a regular
// file does not wait, so a break that comes during it, or that is pending when it begins, is acted
// on at the next look at the break key, the final wait's first read: "^C" and exit code 255, with
// the result file complete. Only a break that cuts a waiting request short ends the run at once.

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include <sys/syscall.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/system_call_trace.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/process_state.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

struct RequestCase {
  std::string name;  ///< the test's name
  /// Whether the call, on the result file's descriptor, is the request.
  std::function<bool(const SystemCall&)> isRequest;
};

/// Whether the program's descriptor is the result file.
bool isResultFile(pid_t program, std::uint64_t descriptor) {
  const std::string target = descriptorTarget(program, static_cast<int>(descriptor));
  const std::string name = "/eredmeny.txt";
  return target.size() > name.size() && target.ends_with(name);
}

class ResultFileBreakTest : public ::testing::TestWithParam<std::tuple<RequestCase, Terminal>> {};

TEST_P(ResultFileBreakTest, BreakDuringTheRequestIsActedOnAfterItWithTheResultComplete) {
  const RequestCase& request = std::get<0>(GetParam());
  const Terminal terminal = std::get<1>(GetParam());
  TestDirectory directory;
  directory.copySamples();
  std::optional<PipeSession> withoutTerminal;
  std::optional<TerminalSession> onTerminal;
  ProgramSession* session = nullptr;
  if (terminal == Terminal::none) {
    PipeOptions options;
    options.childSetup = SystemCallTrace::stopAtStart;
    session = &withoutTerminal.emplace(directory.path(), options);
  } else {
    TerminalOptions options;
    options.childSetup = SystemCallTrace::stopAtStart;
    session = &onTerminal.emplace(directory.path(), options);
  }
  const pid_t program = session->programId();
  SystemCallTrace trace(program);
  if (!trace.started()) {
    GTEST_SKIP() << "the program cannot be traced here";
  }

  ASSERT_TRUE(trace.runToCall([&](const SystemCall& call) {
    return request.isRequest(call) && isResultFile(program, call.arguments[0]);
  })) << "the program made no such request";
  // The break comes while the program stands at the request's entry, and is pending when the
  // request runs.
  if (onTerminal) {
    onTerminal->type("\x03");
  } else {
    session->sendSignal(SIGINT);
  }
  ASSERT_TRUE(session->waitUntil([&] { return isSignalPending(program, SIGINT); }));
  trace.release();
  const ProgramEnd& end = session->waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  const std::string cleared = terminal == Terminal::none ? "" : std::string(kClearScreen);
  EXPECT_EQ(visibleBytes(session->screen()),
            visibleBytes(cleared + screenText(sampleReport()) + "^C\r\n"));
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
  if (onTerminal) {
    EXPECT_TRUE(sameModes(onTerminal->modesAfter(), onTerminal->modesBefore()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ResultFileBreakTest,
    ::testing::Combine(
        ::testing::Values(
            // The last block is shorter than the 128 bytes of every other.
            RequestCase{"WriteOfTheLastBlock",
                        [](const SystemCall& call) {
                          return call.number == SYS_write && call.arguments[2] < 128;
                        }},
            RequestCase{"Close", [](const SystemCall& call) { return call.number == SYS_close; }}),
        ::testing::Values(Terminal::none, Terminal::pseudo)),
    [](const ::testing::TestParamInfo<ResultFileBreakTest::ParamType>& info) {
      return std::get<0>(info.param).name + "_" + terminalName(std::get<1>(info.param));
    });

}  // namespace
