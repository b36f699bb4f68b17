#include "support/sample_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sample_files.h"
#include "support/screen_text.h"

namespace {

/// The lines of the README's block that shows the screen of `make run`, in UTF-8, each ended
/// by LF; empty when there is no such block.
std::string readmeSampleScreen() {
  const std::string readme = readSourceFile("README.md");
  const std::size_t intro = readme.find("`make run` on the sample");
  const std::string fence = "```\n";
  const std::size_t start = readme.find(fence, intro);
  if (intro == std::string::npos || start == std::string::npos) {
    return "";
  }
  const std::size_t end = readme.find("\n" + fence, start);
  return end == std::string::npos
             ? ""
             : readme.substr(start + fence.size(), end + 1 - start - fence.size());
}

TEST(SampleReportTest, TheReadmeShowsTheSampleReportAsTheTerminalDoes) {
  std::string shown;
  for (const std::string& line : splitLines(sampleReport())) {
    shown += screenText(line) + "\n";
  }
  EXPECT_EQ(readmeSampleScreen(), shown);
}

}  // namespace
