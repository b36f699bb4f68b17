// The break key while the result file is written and closed: its last block goes out when the
// file is closed, after the report's last line is on the screen. A write or close of a regular
// file does not wait, so a break that comes during it, or that is pending when it begins, is acted
// on at the next look at the break key, the final wait's first read: "^C" and exit code 255, with
// the result file complete. Only a break that cuts a waiting request short ends the run at once,
// and then no later wait takes it for one of its own: one break ends the run whatever waits
// follow. Nor does a break hide the result file's own failure: a short write is error 101.

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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
  // request runs; on the terminal once the report is shown, since the terminal throws away what
  // it has not passed on yet when Ctrl-C is typed.
  const std::string cleared = terminal == Terminal::none ? "" : std::string(kClearScreen);
  if (onTerminal) {
    ASSERT_TRUE(session->waitForScreen(cleared + screenText(sampleReport())));
    onTerminal->type("\x03");
  } else {
    session->sendSignal(SIGINT);
  }
  ASSERT_TRUE(session->waitUntil([&] { return isSignalPending(program, SIGINT); }));
  trace.release();
  const ProgramEnd& end = session->waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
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

/// A FIFO whose reader has stopped reading: the test holds it open for reading and writing, and
/// fills it until it takes no more, so that the program opens it at once and its first write
/// waits for ever.
class FullFifo {
 public:
  FullFifo(const TestDirectory& directory, std::string_view name) {
    directory.makeFifo(name);
    descriptor_ = open(directory.pathOf(name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const std::string filler(4096, 'x');
    while (descriptor_ >= 0 && write(descriptor_, filler.data(), filler.size()) > 0) {
    }
    full_ = descriptor_ >= 0 && errno == EAGAIN;
  }
  ~FullFifo() {
    if (descriptor_ >= 0) {
      close(descriptor_);
    }
  }
  FullFifo(const FullFifo&) = delete;
  FullFifo& operator=(const FullFifo&) = delete;

  bool full() const { return full_; }

 private:
  int descriptor_ = -1;
  bool full_ = false;
};

/// When the break comes to the result file's waiting write.
enum class BreakMoment : bool {
  duringTheWait,   ///< while the write sleeps
  pendingAtEntry,  ///< sent while the program stands at the write's entry
};

struct WaitCase {
  std::string name;    ///< the test's name
  BreakMoment moment;  ///< when the break comes
};

class WaitingWritesBreakTest : public ::testing::TestWithParam<WaitCase> {};

// Without a terminal, the result file a FIFO that nobody reads and standard output a pipe that
// nobody reads: the write of the result file's first block waits, and so would the write of the
// screen's lines that are still waiting to go out. The one break ends the run at once.
TEST_P(WaitingWritesBreakTest, OneBreakEndsTheRunWith255) {
  const WaitCase& waitCase = GetParam();
  TestDirectory directory;
  directory.copySamples();
  FullFifo fifo(directory, "eredmeny.txt");
  ASSERT_TRUE(fifo.full());
  PipeOptions options;
  options.output = StandardStream::pipeNotRead;
  if (waitCase.moment == BreakMoment::pendingAtEntry) {
    options.childSetup = SystemCallTrace::stopAtStart;
  }
  PipeSession session(directory.path(), options);
  const pid_t program = session.programId();

  if (waitCase.moment == BreakMoment::pendingAtEntry) {
    SystemCallTrace trace(program);
    if (!trace.started()) {
      GTEST_SKIP() << "the program cannot be traced here";
    }
    ASSERT_TRUE(trace.runToCall([&](const SystemCall& call) {
      return call.number == SYS_write && isResultFile(program, call.arguments[0]);
    })) << "the program did not write the result file";
    session.sendSignal(SIGINT);
    ASSERT_TRUE(session.waitUntil([&] { return isSignalPending(program, SIGINT); }));
    trace.release();
  } else {
    ASSERT_TRUE(session.waitUntil([&] {
      const std::optional<Sleep> sleep = sleepOf(program);
      return sleep && sleep->kind == Sleep::Kind::output && !sleep->descriptors.empty() &&
             isResultFile(program, static_cast<std::uint64_t>(sleep->descriptors.front()));
    })) << "the program does not wait writing the result file";
    session.sendSignal(SIGINT);
  }
  const ProgramEnd& end = session.waitForEnd();

  EXPECT_TRUE(end.exited && end.exitCode == 255) << end.describe();
  EXPECT_EQ(session.errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WaitingWritesBreakTest,
    ::testing::Values(WaitCase{"BreakDuringTheWait", BreakMoment::duringTheWait},
                      WaitCase{"BreakPendingAtTheWrite", BreakMoment::pendingAtEntry}),
    CaseName());

class ShortWriteBreakTest : public ::testing::TestWithParam<Terminal> {};

// A file-size limit of 200 bytes: the write of the second block stores 72 of its 128 bytes. A
// break that is pending as that write runs does not hide the failure: error 101 is reported, as
// without the break, and the file keeps what the disk took.
TEST_P(ShortWriteBreakTest, BreakPendingAtAShortWriteLeavesItsError101) {
  const Terminal terminal = GetParam();
  TestDirectory directory;
  directory.copySamples();
  std::optional<PipeSession> withoutTerminal;
  std::optional<TerminalSession> onTerminal;
  ProgramSession* session = nullptr;
  constexpr rlim_t kLimit = 200;
  if (terminal == Terminal::none) {
    PipeOptions options;
    options.childSetup = SystemCallTrace::stopAtStart;
    options.limits = {{RLIMIT_FSIZE, kLimit}};
    session = &withoutTerminal.emplace(directory.path(), options);
  } else {
    TerminalOptions options;
    options.childSetup = SystemCallTrace::stopAtStart;
    options.limits = {{RLIMIT_FSIZE, kLimit}};
    session = &onTerminal.emplace(directory.path(), options);
  }
  const pid_t program = session->programId();
  SystemCallTrace trace(program);
  if (!trace.started()) {
    GTEST_SKIP() << "the program cannot be traced here";
  }

  int writes = 0;
  ASSERT_TRUE(trace.runToCall([&](const SystemCall& call) {
    return call.number == SYS_write && isResultFile(program, call.arguments[0]) && ++writes == 2;
  })) << "the program did not write the result file's second block";
  session->sendSignal(SIGINT);
  ASSERT_TRUE(session->waitUntil([&] { return isSignalPending(program, SIGINT); }));
  trace.release();
  WholeRun run;
  run.end = session->waitForEnd();
  run.screen = session->screen();
  run.output = session->output();
  run.errorOutput = session->errorOutput();
  if (onTerminal) {
    run.modesBefore = onTerminal->modesBefore();
    run.modesAfter = onTerminal->modesAfter();
  }

  const std::string screen = linesThroughByte(sampleMassListing(), 256);
  EXPECT_TRUE(showedReport(run, terminal, screen, 101));
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula).substr(0, kLimit)));
  if (onTerminal) {
    EXPECT_TRUE(sameModes(run.modesAfter, run.modesBefore));
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ShortWriteBreakTest,
                         ::testing::Values(Terminal::none, Terminal::pseudo),
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           return terminalName(info.param);
                         });

}  // namespace
