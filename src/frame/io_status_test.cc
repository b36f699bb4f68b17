#include "frame/io_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/frame_fixture.h"

namespace {

using IoStatusTest = FrameFixture;

std::string reportOf(ErrorNumber number, Place place) {
  ErrorReport report = formatErrorReport(number, place);
  return {report.bytes, sizeof report.bytes};
}

TEST(ErrorReportTest, HasThreeDigitsAndTwoGroupsOfFourUpperCaseHexDigits) {
  EXPECT_EQ(reportOf(2, {0x1A2B, 0x0042}), "Runtime error 002 at 1A2B:0042.\r\n");
  EXPECT_EQ(reportOf(106, {0xFFFF, 0x0000}), "Runtime error 106 at FFFF:0000.\r\n");
  EXPECT_EQ(reportOf(5, {0x00C0, 0xBEEF}), "Runtime error 005 at 00C0:BEEF.\r\n");
  EXPECT_EQ(reportOf(201, {0x0001, 0x0010}), "Runtime error 201 at 0001:0010.\r\n");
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

TEST_F(IoStatusTest, ACheckWithoutFailureReturns) {
  checkIoStatus(frame);
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_EQ(fake.console.restores, 0);
}

TEST_F(IoStatusTest, ACheckAfterAFailureStopsWithTheReportAndTheNumber) {
  openScreenSink(frame, frame.screen);
  frame.ioStatus = kAccessDenied;
  Place place{};
  int code = exitCodeOf([&] {
    place = placeHere();
    checkIoStatus(frame);
  });
  EXPECT_EQ(code, kAccessDenied);
  EXPECT_EQ(fake.console.restores, 1);
  // The check stands on the line after placeHere.
  place.offset = static_cast<std::uint16_t>(place.offset + 1);
  EXPECT_EQ(fake.process.standardOutput, reportOf(kAccessDenied, place));
  // The terminal is given back before the report is written, and the end comes last.
  EXPECT_TRUE(hasInOrder(fake.events, {"restore", "stdout", "exit 5"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 5");
}

TEST_F(IoStatusTest, FailureStopShowsWhatTheScreenHoldsAndDropsTheResultFileBuffer) {
  openScreenSink(frame, frame.screen);
  createFileSink(frame, frame.resultFile, "result.txt");
  writeText(frame, frame.screen, "partial");
  writeText(frame, frame.resultFile, "lost");
  Place place{};
  int code = exitCodeOf([&] {
    place = placeHere();
    failureStop(frame, kDiskWriteError);
  });
  EXPECT_EQ(code, kDiskWriteError);
  EXPECT_EQ(fake.console.screen, "partial");
  EXPECT_EQ(fake.files.files["result.txt"], "");
  EXPECT_TRUE(fake.files.writeSizes.empty());
  place.offset = static_cast<std::uint16_t>(place.offset + 1);
  EXPECT_EQ(fake.process.standardOutput, reportOf(kDiskWriteError, place));
  // The screen's line is out and the terminal given back before the report is written.
  EXPECT_TRUE(hasInOrder(
      fake.events, {"show", "restore", "stdout " + reportOf(kDiskWriteError, place), "exit 101"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 101");
}

}  // namespace
