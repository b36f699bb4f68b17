// The shipped sample, bovine serum albumin on the sample table: the whole report byte for byte
// on every kind of screen, and the result file.

#include <string>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

class SampleRunTest : public ::testing::TestWithParam<std::tuple<std::string, Terminal>> {};

TEST_P(SampleRunTest, ShowsTheWholeReportAndWritesTheResultFile) {
  const auto& [lang, terminal] = GetParam();
  TestDirectory directory;
  directory.copySamples();
  RunOptions options;
  options.environment.lang = lang;

  const WholeRun run = runToEnd(directory, terminal, sampleReport(), 0, options);

  EXPECT_TRUE(showedReport(run, terminal, sampleReport(), 0));
  // The result file keeps the code page 852 bytes, whatever the terminal's character set.
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleRunTest,
                         ::testing::Combine(::testing::Values("C.UTF-8", "C", ""),
                                            ::testing::Values(Terminal::none, Terminal::pseudo,
                                                              Terminal::outputRedirected)),
                         [](const ::testing::TestParamInfo<SampleRunTest::ParamType>& info) {
                           std::string lang = std::get<0>(info.param);
                           lang = lang.empty() ? "NoLang" : lang == "C" ? "LangC" : "LangCUtf8";
                           return lang + "_" + terminalName(std::get<1>(info.param));
                         });

// The result file is closed before the final wait, so it is complete while the user reads.
TEST(SampleRunWaitTest, ResultFileIsCompleteDuringTheFinalWait) {
  TestDirectory directory;
  directory.copySamples();
  TerminalSession session(directory.path());

  ASSERT_TRUE(session.waitForScreen(screenText(cysteineLine(12))))
      << visibleBytes(session.screen());
  // The last line is shown before the file is closed: only the wait for a key comes after it.
  ASSERT_TRUE(session.waitForKeyWait()) << "the program does not wait for a key";
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula)));
  session.type("\r");
  const ProgramEnd& end = session.waitForEnd();
  EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe();
}

}  // namespace
