/*
 * Pins the exact text of the error report and the properties that make a check code useful: it is
 * stable from run to run of a check, independent of the build directory, and distinct for each
 * source file. The last test walks the real source tree, so adding or renaming a file can make it
 * fail.
 */
#include "frame/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

TEST(ErrorReportTest, HasThreeDigitsAndTwoGroupsOfFourUpperCaseHexDigits) {
  EXPECT_EQ(formatErrorReport(2, {0x1A2B, 0x0042}).view(), "Runtime error 002 at 1A2B:0042.\r\n");
  EXPECT_EQ(formatErrorReport(106, {0xFFFF, 0x0000}).view(), "Runtime error 106 at FFFF:0000.\r\n");
  EXPECT_EQ(formatErrorReport(5, {0x00C0, 0xBEEF}).view(), "Runtime error 005 at 00C0:BEEF.\r\n");
  EXPECT_EQ(formatErrorReport(201, {0x0001, 0x0010}).view(), "Runtime error 201 at 0001:0010.\r\n");
}

// Default arguments are evaluated where the call stands, so the code is that of the caller's line,
// not of this one.
CheckCode checkCodeHere(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
  return checkCodeOf(file, line);
}

TEST(CheckCodeTest, EachCheckHasItsOwnFixedCode) {
  CheckCode first[2];
  CheckCode second[2];
  for (int i = 0; i < 2; ++i) {
    first[i] = checkCodeHere();
    second[i] = checkCodeHere();
  }
  EXPECT_EQ(first[0].fileCode, first[1].fileCode);
  EXPECT_EQ(first[0].line, first[1].line);
  EXPECT_EQ(first[0].fileCode, second[0].fileCode);
  EXPECT_NE(first[0].line, second[0].line);
}

TEST(CheckCodeTest, OnlyTheFileNameCountsNotItsDirectory) {
  CheckCode built = checkCodeOf("/home/user/build/src/data/amino_acid_table.cc", 40);
  CheckCode elsewhere = checkCodeOf("../src/data/amino_acid_table.cc", 40);
  EXPECT_EQ(built.fileCode, elsewhere.fileCode);
  EXPECT_EQ(built.line, 40);
  EXPECT_NE(checkCodeOf("driver.cc", 40).fileCode, built.fileCode);
}

TEST(CheckCodeTest, EverySourceFileOfTheProgramHasItsOwnFileCode) {
  std::map<std::uint16_t, std::string> fileCodes;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(PROTEIN_REPORT_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".cc") {
      continue;
    }
    const std::string name = entry.path().filename().string();
    // On a clash `emplace` keeps the earlier entry, so `where` names the file that already has the
    // code.
    auto [where, added] = fileCodes.emplace(checkCodeOf(name.c_str(), 1).fileCode, name);
    EXPECT_TRUE(added) << name << " and " << where->second << " share a file code";
  }
  // Keeps the test from passing on a walk that found next to nothing.
  EXPECT_GT(fileCodes.size(), 5u);
}

}  // namespace
