#include "frame/io_status.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/error_report.h"
#include "support/frame_fixture.h"

namespace {

using IoStatusTest = FrameFixture;

TEST_F(IoStatusTest, ACheckWithoutFailureReturns) {
  checkIoStatus(frame);
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_EQ(fake.console.restores, 0);
}

TEST_F(IoStatusTest, ACheckAfterAFailureStopsWithTheReportAndTheNumber) {
  openScreenSink(frame, frame.screen);
  frame.ioStatus = kAccessDenied;
  CheckCode checkCode{};
  int code = exitCodeOf([&] {
    // The code of the check on the next line.
    checkCode = checkCodeOf(__FILE__, __LINE__ + 1);
    checkIoStatus(frame);
  });
  EXPECT_EQ(code, kAccessDenied);
  EXPECT_EQ(fake.console.restores, 1);
  EXPECT_EQ(fake.process.standardOutput, formatErrorReport(kAccessDenied, checkCode).view());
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
  CheckCode checkCode{};
  int code = exitCodeOf([&] {
    checkCode = checkCodeOf(__FILE__, __LINE__ + 1);
    failureStop(frame, kDiskWriteError);
  });
  EXPECT_EQ(code, kDiskWriteError);
  EXPECT_EQ(fake.console.screen, "partial");
  EXPECT_EQ(fake.files.files["result.txt"], "");
  EXPECT_TRUE(fake.files.writeSizes.empty());
  const std::string report(formatErrorReport(kDiskWriteError, checkCode).view());
  EXPECT_EQ(fake.process.standardOutput, report);
  // The screen's line is out and the terminal given back before the report is written.
  EXPECT_TRUE(hasInOrder(fake.events, {"show", "restore", "stdout " + report, "exit 101"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 101");
}

}  // namespace
