// Ctrl-C on the console while the program's standard output goes to a file. The system runs
// the handler of each break on a thread of its own, beside the main thread that acts on the
// break; however the two meet, the program must end by one path, with "^C" and 255. A race
// shows in a few runs out of a hundred, so the case runs many times, several programs at once.
// And Ctrl-C while the program waits writing to a standard output that nobody reads, or before
// a write to one that has no room: the one break ends the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/wine_run.h"
#include "support/process_state.h"
#include "support/sample_report.h"

namespace {

/// Runs in all, and how many of them are under way at once: each ends while others start,
/// which is when the machine is busiest.
constexpr int kRuns = 150;
constexpr std::size_t kRunsAtOnce = 6;

/// Now and then wine cannot start a process, the program or its console, when an address that
/// it needs is taken by chance; the program then ends before its final wait, or its console
/// is gone by then. So many runs that end by themselves before the final wait are started anew.
constexpr int kMostRunsWineMayNotStart = 3;

/// One program on the sample files in a folder of its own.
struct SampleRun {
  SampleRun() {
    folder.copySamples();
    program = std::make_unique<WineRun>(folder, WineStreams::outputToFile);
  }

  /// What the program wrote to its standard output so far.
  std::string output() const { return folder.contentsOf(kOutputFileName); }

  TestDirectory folder;
  std::unique_ptr<WineRun> program;
};

/// Whether a process of the session that the test started sleeps writing to the pipe that is its
/// standard output: which process wine runs the program in, and which descriptor it writes
/// through, are wine's own.
bool waitsWritingStandardOutput(pid_t started) {
  const std::string pipe = descriptorTarget(started, 1);
  if (pipe.empty()) {
    return false;
  }
  const pid_t session = getsid(started);
  const std::filesystem::directory_iterator processes("/proc");
  return std::any_of(begin(processes), end(processes), [&](const auto& entry) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    const pid_t process = std::stoi(name);
    const std::optional<Sleep> sleep = sleepOf(process);
    return getsid(process) == session && sleep && sleep->kind == Sleep::Kind::output &&
           !sleep->descriptors.empty() && descriptorTarget(process, sleep->descriptors[0]) == pipe;
  });
}

}  // namespace

TEST(BreakWithOutputRedirected, CtrlCWhileStandardOutputWaitsEndsTheRunWith255) {
  TestDirectory folder;
  folder.copySamples();
  WineRun program(folder, WineStreams::outputToPipeNotRead);
  ASSERT_TRUE(program.waitFor([&] { return waitsWritingStandardOutput(program.pid()); }))
      << "the program does not wait writing to standard output";

  program.writeInput("\x03");

  EXPECT_EQ(program.waitForExit(), 255) << describeStatus(program.status());
}

// At the final wait the break is marked before the program writes its "^C": a pipe with room
// takes it, one whose reader has stopped reading must not hold the run until a second break.
TEST(BreakWithOutputRedirected, CtrlCBeforeAWriteToStandardOutputEndsTheRunWith255) {
  for (const bool pipeRead : {true, false}) {
    SCOPED_TRACE(pipeRead ? "a pipe with room" : "a full pipe that nobody reads");
    TestDirectory folder;
    folder.copySamples();
    WineRun program(folder, WineStreams::outputToPipe);
    const std::string screen = sampleReport();
    const std::string result = resultFile(kSampleFormula);
    ASSERT_TRUE(program.waitFor([&] {
      return program.output() == screen && folder.contentsOf("eredmeny.txt") == result &&
             program.terminalTakesKeys();
    })) << "not waiting for Enter: "
        << describeStatus(program.status()) << ", standard output:\n"
        << program.output() << "\nstandard error: " << program.errorOutput();
    if (!pipeRead) {
      program.stopReadingOutput();
    }

    program.writeInput("\x03");

    EXPECT_EQ(program.waitForExit(), 255) << describeStatus(program.status());
    if (pipeRead) {
      EXPECT_EQ(program.output(), screen + "^C\r\n");
    }
  }
}

TEST(BreakWithOutputRedirected, CtrlCAtTheFinalWaitEndsEveryRunWithTheBreakAnd255) {
  const std::string screen = sampleReport();
  const std::string result = resultFile(kSampleFormula);
  std::deque<std::unique_ptr<SampleRun>> running;
  int started = 0;
  int notStarted = 0;
  for (int run = 0; run < kRuns;) {
    while (running.size() < kRunsAtOnce && started < kRuns + notStarted) {
      running.push_back(std::make_unique<SampleRun>());
      ++started;
    }
    std::unique_ptr<SampleRun> oldest = std::move(running.front());
    running.pop_front();
    WineRun& program = *oldest->program;
    // The whole report out, the result file closed and the console reading keys: the program
    // waits for Enter.
    bool waiting = program.waitFor([&] {
      return oldest->output() == screen && oldest->folder.contentsOf("eredmeny.txt") == result &&
             program.terminalTakesKeys();
    });
    if (!waiting) {
      int code = program.waitForExit(std::chrono::milliseconds(0));
      ASSERT_TRUE(code >= 0 && ++notStarted <= kMostRunsWineMayNotStart)
          << "run " << run << " never waited for Enter: " << describeStatus(program.status())
          << ", the result file " << (oldest->folder.exists("eredmeny.txt") ? "there" : "missing")
          << ", standard output:\n"
          << oldest->output() << "\nstandard error: " << program.errorOutput();
      continue;
    }
    program.writeInput("\x03");
    EXPECT_EQ(program.waitForExit(), 255)
        << "run " << run << ": " << describeStatus(program.status())
        << "\nstandard error: " << program.errorOutput();
    EXPECT_EQ(oldest->output(), screen + "^C\r\n") << "run " << run;
    ++run;
  }
}
