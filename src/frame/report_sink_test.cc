/*
 * Drives the screen sink and a result file sink against the fixture's fakes, and checks which
 * bytes arrive, in what block sizes and with which error number. Both sinks share
 * `frame.ioStatus`, and a number left there makes later writes and closes return at once. Tests
 * that go on after a failure therefore set it back to 0 first.
 */
#include "frame/report_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"

namespace {

class ReportSinkTest : public FrameFixture {
 protected:
  ReportSinkTest() {
    openScreenSink(frame, frame.screen);
    createFileSink(frame, frame.resultFile, "result.txt");
  }

  // What has reached the file so far. Bytes still in the sink's buffer are missing here until a
  // full block or the close passes them on.
  const std::string& resultFile() { return fake.files.files["result.txt"]; }
};

TEST_F(ReportSinkTest, WriteIntegerWritesEveryValueInPlainDecimal) {
  // The lowest value needs 11 characters, the most that `writeInteger` has room for, and 0 must
  // still give one digit.
  const std::pair<std::int32_t, std::string> cases[] = {
      {-2147483647 - 1, "-2147483648"},
      {-32768, "-32768"},
      {-1, "-1"},
      {0, "0"},
      {7, "7"},
      {10, "10"},
      {32767, "32767"},
      {2147483647, "2147483647"},
  };
  std::string expected;
  for (const auto& [value, text] : cases) {
    writeInteger(frame, frame.resultFile, value);
    // The separator keeps the numbers apart, so a digit lost from one and gained by the next
    // cannot cancel out.
    writeChar(frame, frame.resultFile, '|');
    expected += text + "|";
  }
  closeFileSink(frame, frame.resultFile);
  EXPECT_EQ(frame.ioStatus, 0);
  EXPECT_EQ(resultFile(), expected);
}

TEST_F(ReportSinkTest, TextsAreWrittenUnchanged) {
  Text name{};
  // The longest text used here, with every byte value from 1 to 255, so control bytes such as CR,
  // LF and Ctrl-Z must pass untranslated. It also crosses the 128-byte buffer boundary.
  name.length = 255;
  for (int i = 0; i < 255; ++i) {
    name.bytes[i] = static_cast<unsigned char>(i + 1);
  }
  writeText(frame, frame.resultFile, "");
  writeText(frame, frame.resultFile, name);
  writeText(frame, frame.resultFile, "v\x82g");
  endLine(frame, frame.resultFile);
  closeFileSink(frame, frame.resultFile);
  ASSERT_EQ(resultFile().size(), 255u + 3 + 2);
  EXPECT_EQ(resultFile().substr(0, 255), std::string(name.view()));
  EXPECT_EQ(resultFile().substr(255), "v\x82g\r\n");
}

TEST_F(ReportSinkTest, TheResultFileGrowsInBlocksOf128Bytes) {
  // Nine letters and CR LF make 11 bytes a line, so the first block ends inside the twelfth line,
  // after 7 of its bytes: blocks follow the buffer, not the lines.
  for (int line = 0; line < 30; ++line) {
    writeText(frame, frame.resultFile, "ten bytes");
    endLine(frame, frame.resultFile);
  }
  // 330 bytes so far: two full blocks are out, the rest waits for the close.
  EXPECT_EQ(fake.files.writeSizes, (std::vector<std::size_t>{128, 128}));
  EXPECT_EQ(resultFile().size(), 256u);
  closeFileSink(frame, frame.resultFile);
  EXPECT_EQ(fake.files.writeSizes, (std::vector<std::size_t>{128, 128, 74}));
  EXPECT_EQ(resultFile().size(), 330u);
  EXPECT_EQ(fake.files.requests.back(), "close");
}

TEST_F(ReportSinkTest, TheScreenIsPassedOnAtEveryLineEndAndWhenFull) {
  writeText(frame, frame.screen, "short");
  EXPECT_TRUE(fake.console.passes.empty());
  endLine(frame, frame.screen);
  writeText(frame, frame.screen, std::string(200, 'x'));
  endLine(frame, frame.screen);
  // "short" and CR LF make 7 bytes. Of the 200 letters, 128 go out as soon as the buffer is full;
  // the other 72 wait for their CR LF, which makes 74.
  EXPECT_EQ(fake.console.passes, (std::vector<std::size_t>{7, 128, 74}));
  EXPECT_EQ(fake.console.screen, "short\r\n" + std::string(200, 'x') + "\r\n");
}

TEST_F(ReportSinkTest, AClosedSinkFailsWith105AndWritesNothing) {
  ReportSink closed{};
  writeText(frame, closed, "text");
  EXPECT_EQ(frame.ioStatus, kFileNotOpenForOutput);
  EXPECT_EQ(closed.count, 0);

  // The unary plus turns each lambda into a plain function pointer, since the list needs elements
  // of one type.
  for (auto write : {+[](Frame&f, ReportSink&s) { writeChar(f, s, 'c'); },
                     +[](Frame&f, ReportSink&s) { writeInteger(f, s, 1); },
                     +[](Frame&f, ReportSink&s) { endLine(f, s); }}) {
    // Without this reset the 105 of the previous write would still be there, and the check would
    // pass whatever the next write did.
    frame.ioStatus = 0;
    write(frame, closed);
    EXPECT_EQ(frame.ioStatus, kFileNotOpenForOutput);
    EXPECT_EQ(closed.count, 0);
  }
}

TEST_F(ReportSinkTest, AfterAFailureEveryWriteIsSkipped) {
  frame.ioStatus = kAccessDenied;
  writeText(frame, frame.screen, "text");
  writeChar(frame, frame.screen, 'c');
  writeInteger(frame, frame.screen, 5);
  endLine(frame, frame.screen);
  EXPECT_EQ(frame.ioStatus, kAccessDenied);
  EXPECT_EQ(frame.screen.count, 0);
  EXPECT_TRUE(fake.console.passes.empty());
}

TEST_F(ReportSinkTest, AFullDiskFailsWith101KeepingWhatWasStored) {
  fake.files.writeCapacity = 100;
  writeText(frame, frame.resultFile, std::string(127, 'a'));
  EXPECT_EQ(frame.ioStatus, 0);
  // The "b" is byte 128 and sets off the write that fails; "c" is then dropped. The line end after
  // it is skipped too, so only one write request is seen.
  writeText(frame, frame.resultFile, "bc");
  EXPECT_EQ(frame.ioStatus, kDiskWriteError);
  EXPECT_EQ(resultFile(), std::string(100, 'a'));
  endLine(frame, frame.resultFile);
  EXPECT_EQ(fake.files.writeSizes, (std::vector<std::size_t>{128}));
}

TEST_F(ReportSinkTest, ClosingPassesOnTheRestAndReportsTheCloseFirst) {
  writeText(frame, frame.resultFile, "rest");
  fake.files.writeCapacity = 0;
  // Both steps fail here: the write sets its error first, then the close error replaces it.
  fake.files.closeError = kInvalidFileHandle;
  closeFileSink(frame, frame.resultFile);
  EXPECT_EQ(frame.ioStatus, kInvalidFileHandle);
  EXPECT_FALSE(frame.resultFile.isOpen);
  EXPECT_EQ(fake.files.openCount(), 0);

  // A close also returns early after a failure, so the status must be 0 for the second close to
  // find the sink closed.
  frame.ioStatus = 0;
  closeFileSink(frame, frame.resultFile);
  EXPECT_EQ(frame.ioStatus, kFileNotOpen);
}

TEST_F(ReportSinkTest, AFailedFlushAtTheCloseStillClosesTheFile) {
  writeText(frame, frame.resultFile, "rest");
  // Only the write fails this time, so its error stays in the status, with two of the four bytes
  // stored.
  fake.files.writeCapacity = 2;
  closeFileSink(frame, frame.resultFile);
  EXPECT_EQ(frame.ioStatus, kDiskWriteError);
  EXPECT_FALSE(frame.resultFile.isOpen);
  EXPECT_EQ(fake.files.openCount(), 0);
  EXPECT_EQ(resultFile(), "re");
}

TEST_F(ReportSinkTest, CreatingEmptiesAnExistingFileOrFails) {
  addFile("old.txt", "old contents");
  ReportSink sink{};
  createFileSink(frame, sink, "old.txt");
  EXPECT_EQ(frame.ioStatus, 0);
  EXPECT_EQ(fake.files.files["old.txt"], "");

  ReportSink refused{};
  fake.files.openErrors["dir"] = kAccessDenied;
  createFileSink(frame, refused, "dir");
  EXPECT_EQ(frame.ioStatus, kAccessDenied);
  // `isOpen` is set only once the file has been created, so a refused sink stays closed.
  EXPECT_FALSE(refused.isOpen);
}

TEST_F(ReportSinkTest, TheBreakKeyIsLookedAtAfterEachPassOfTheScreen) {
  fake.console.breakAfterPasses = 1;
  // This text must never reach the file: ending by the break key leaves the result file's buffer
  // unwritten.
  writeText(frame, frame.resultFile, "kept in the buffer");
  writeText(frame, frame.screen, "line");
  EXPECT_EQ(exitCodeOf([&] { endLine(frame, frame.screen); }), 255);
  EXPECT_EQ(fake.console.screen, "line\r\n^C\r\n");
  EXPECT_EQ(fake.console.discards, 1);
  EXPECT_EQ(fake.console.restores, 1);
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_TRUE(hasInOrder(fake.events, {"show", "discard", "show", "restore", "exit 255"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 255");
  EXPECT_TRUE(fake.files.writeSizes.empty());
}

TEST_F(ReportSinkTest, TheBreakKeyIsLookedAtWhenAFullScreenBufferIsPassedOn) {
  fake.console.breakAfterPasses = 1;
  // No line end is written, so the stop comes from the full buffer alone, with two letters still
  // to go.
  EXPECT_EQ(exitCodeOf([&] { writeText(frame, frame.screen, std::string(130, 'x')); }), 255);
  // Only the first pass is checked, because the break itself shows more text afterwards.
  EXPECT_EQ(fake.console.passes.front(), 128u);
}

}  // namespace
