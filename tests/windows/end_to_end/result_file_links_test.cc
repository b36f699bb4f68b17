// The Windows program under wine, with the result file's name and an input's leading to one
// file: hard and symbolic links, made on this side as the system below wine has them. Creating
// the result file would empty or make the input, so the run stops with error 5 and leaves all
// three names as they were. A link to any other file is followed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/wine_run.h"
#include "support/case_name.h"
#include "support/error_report.h"
#include "support/one_file_layouts.h"
#include "support/sample_files.h"
#include "support/sample_report.h"

namespace {

class ResultFileLinks : public ::testing::TestWithParam<OneFileLayout> {};

}  // namespace

TEST_P(ResultFileLinks, OneFileUnderTheResultFileAndAnInputStopsWithError5Untouched) {
  TestDirectory folder;
  folder.copySamples();
  GetParam().prepare(folder);
  const std::vector<std::string> before = folder.stateOfTheProgramsFiles();
  WineRun program(folder, false);
  EXPECT_EQ(program.waitForExit(), 5) << program.errorOutput();
  EXPECT_TRUE(isErrorReport(program.output(), 5)) << program.output();
  EXPECT_EQ(folder.stateOfTheProgramsFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResultFileLinks, ::testing::ValuesIn(layoutsOfOneFileByLinks()),
                         CaseName());

namespace {

struct FollowedLink {
  const char* name;    ///< for the test's name
  bool targetIsThere;  ///< the link's target exists, with an older result; else it is made
};

class ResultFileLinksFollowed : public ::testing::TestWithParam<FollowedLink> {};

}  // namespace

// A link to another file, there or missing, is followed: that file gets the report.
TEST_P(ResultFileLinksFollowed, LinkToAnotherFileGetsTheReport) {
  TestDirectory folder;
  folder.copySamples();
  if (GetParam().targetIsThere) {
    folder.writeFile("older.txt", "3. feladat\r\nfrom an earlier run\r\n");
  }
  folder.makeSymbolicLink("eredmeny.txt", "older.txt");
  WineRun program(folder, false);
  const std::string sampleResult = resultFile(kSampleFormula);
  ASSERT_TRUE(program.waitFor([&] { return folder.contentsOf("older.txt") == sampleResult; }))
      << program.output() << program.errorOutput();
  program.writeInput("\r\n");
  EXPECT_EQ(program.waitForExit(), 0) << program.errorOutput();
  EXPECT_EQ(folder.entryState("eredmeny.txt"),
            "a link to \"older.txt\", leading to " + sampleResult);
  EXPECT_EQ(folder.readFile("aminosav.txt"), readSampleFile("aminosav.txt"));
  EXPECT_EQ(folder.readFile("bsa.txt"), readSampleFile("bsa.txt"));
}

INSTANTIATE_TEST_SUITE_P(Targets, ResultFileLinksFollowed,
                         ::testing::Values(FollowedLink{"ToAnOlderResult", true},
                                           FollowedLink{"ToAMissingFile", false}),
                         CaseName());
