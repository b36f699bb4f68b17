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

Place placeHere(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
  return placeOf(file, line);
}

TEST(PlaceTest, EachCheckHasItsOwnFixedPlace) {
  Place first[2];
  Place second[2];
  for (int i = 0; i < 2; ++i) {
    first[i] = placeHere();
    second[i] = placeHere();
  }
  EXPECT_EQ(first[0].segment, first[1].segment);
  EXPECT_EQ(first[0].offset, first[1].offset);
  EXPECT_EQ(first[0].segment, second[0].segment);
  EXPECT_NE(first[0].offset, second[0].offset);
}

TEST(PlaceTest, OnlyTheFileNameCountsNotItsDirectory) {
  Place built = placeOf("/home/user/build/src/data/amino_acid_table.cc", 40);
  Place elsewhere = placeOf("../src/data/amino_acid_table.cc", 40);
  EXPECT_EQ(built.segment, elsewhere.segment);
  EXPECT_EQ(built.offset, 40);
  EXPECT_NE(placeOf("driver.cc", 40).segment, built.segment);
}

TEST(PlaceTest, EverySourceFileOfTheProgramHasItsOwnSegment) {
  std::map<std::uint16_t, std::string> segments;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(PROTEIN_REPORT_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".cc") {
      continue;
    }
    const std::string name = entry.path().filename().string();
    auto [where, added] = segments.emplace(placeOf(name.c_str(), 1).segment, name);
    EXPECT_TRUE(added) << name << " and " << where->second << " share a segment";
  }
  EXPECT_GT(segments.size(), 5u);
}

}  // namespace
