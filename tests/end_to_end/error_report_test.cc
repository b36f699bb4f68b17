// Runs that stop with an error report: what the screen shows before it, the report on standard
// output, the exit code, and what is left of the result file.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/error_report.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

/// Whether the program, built with the same options as the tests, has the sanitizers in it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

struct ErrorCase {
  std::string name;                                 ///< the test's name
  std::function<void(const TestDirectory&)> setup;  ///< the files of the run
  int errorNumber;                                  ///< the error it stops with
  std::string screen;                               ///< code page 852 bytes shown before the stop
  /// The result file after the stop; none when it is not a plain file.
  std::optional<std::string> resultFile;
};

std::vector<ErrorCase> errorCases() {
  std::vector<ErrorCase> cases;
  cases.push_back(
      {"NoTableFile", [](const TestDirectory& d) { d.copySample("bsa.txt"); }, 2, "", ""});
  cases.push_back({"NoTableFileEmptiesPreviousResult",
                   [](const TestDirectory& d) {
                     d.copySample("bsa.txt");
                     d.writeFile("eredmeny.txt", "3. feladat\r\nGlicin 75\r\n");
                   },
                   2, "", ""});
  cases.push_back({"ResultFileIsDirectory",
                   [](const TestDirectory& d) {
                     d.copySamples();
                     d.makeDirectory("eredmeny.txt");
                   },
                   5, "", std::nullopt});
  // Error 5 and not 2: the result file is created before any input file is opened.
  cases.push_back({"ResultFileIsDirectoryWithoutInputFiles",
                   [](const TestDirectory& d) { d.makeDirectory("eredmeny.txt"); }, 5, "",
                   std::nullopt});
  cases.push_back({"TableFileIsDirectory",
                   [](const TestDirectory& d) {
                     d.makeDirectory("aminosav.txt");
                     d.copySample("bsa.txt");
                   },
                   5, "", ""});
  // Line 2 is the carbon count of the first entry, line 139 the sulfur count of the last.
  cases.push_back({"FirstCountNotANumber",
                   [](const TestDirectory& d) {
                     d.writeFile("aminosav.txt", sampleTableWithLine(2, "12x"));
                     d.copySample("bsa.txt");
                   },
                   106, "", ""});
  cases.push_back({"LastCountNotANumber",
                   [](const TestDirectory& d) {
                     d.writeFile("aminosav.txt", sampleTableWithLine(139, "12x"));
                     d.copySample("bsa.txt");
                   },
                   106, "", ""});
  // The first block of 128 bytes fills within a listing line: the screen has that line, the
  // result file refuses the block.
  cases.push_back({"ResultFileOnFullDevice",
                   [](const TestDirectory& d) {
                     d.copySamples();
                     d.makeSymbolicLink("eredmeny.txt", "/dev/full");
                   },
                   101, linesThroughByte(sampleMassListing(), 128), std::nullopt});
  return cases;
}

class ErrorReportTest : public ::testing::TestWithParam<std::tuple<ErrorCase, Terminal>> {};

TEST_P(ErrorReportTest, StopsWithTheReportAndExitCode) {
  const auto& [errorCase, terminal] = GetParam();
  if (errorCase.name == "ResultFileOnFullDevice" && access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full here";
  }
  TestDirectory directory;
  errorCase.setup(directory);

  const WholeRun run = runToEnd(directory, terminal, errorCase.screen, errorCase.errorNumber);
  EXPECT_TRUE(showedReport(run, terminal, errorCase.screen, errorCase.errorNumber));
  if (errorCase.resultFile) {
    ASSERT_TRUE(directory.exists("eredmeny.txt"));
    EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
              visibleBytes(*errorCase.resultFile));
  }
  if (terminal != Terminal::none) {
    EXPECT_TRUE(sameModes(run.modesAfter, run.modesBefore));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorReportTest,
                         ::testing::Combine(::testing::ValuesIn(errorCases()),
                                            ::testing::Values(Terminal::none, Terminal::pseudo,
                                                              Terminal::outputRedirected)),
                         [](const ::testing::TestParamInfo<ErrorReportTest::ParamType>& info) {
                           return std::get<0>(info.param).name + "_" +
                                  terminalName(std::get<1>(info.param));
                         });

// Room for standard input, output and error and hardly more (the loader of the shared C library
// needs one descriptor for a moment): opening the program's files fails.
TEST(OpenFileLimitTest, TooManyOpenFilesStopsWithError4) {
  if (kSanitized) {
    GTEST_SKIP() << "the sanitizers' runtime in the program needs descriptors of its own";
  }
  TestDirectory directory;
  directory.copySamples();
  PipeOptions options;
  options.limits = {{RLIMIT_NOFILE, 4}};
  const PipeRun run = runWithoutTerminal(directory.path(), "\n", options);

  ASSERT_TRUE(run.end.exited) << run.end.describe();
  EXPECT_EQ(run.end.exitCode, 4);
  EXPECT_TRUE(isErrorReport(run.output, 4));
  EXPECT_EQ(run.errorOutput, "");
}

}  // namespace
