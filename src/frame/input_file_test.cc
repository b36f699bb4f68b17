/*
 * Checks which bytes each read of the input file takes, which it leaves in place and what it does
 * to `ioStatus`, against files held by a fake file service. A test typically opens a file on the
 * frame, makes one read, and then reads on to see where the position stands. The status is shared
 * by all the calls and is sticky: once it is non-zero, opening, closing and reading do nothing
 * until it is cleared.
 */
#include "frame/input_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"

namespace {

class InputFileTest : public FrameFixture {
 protected:
  /// Opens a file holding `contents`.
  void open(const std::string& contents) {
    addFile("input.txt", contents);
    openInputFile(frame, "input.txt");
    // A failed ASSERT leaves only this helper; the calling test would still go on.
    ASSERT_EQ(frame.ioStatus, 0);
  }

  /// Everything left in the file, taken with readChar up to its end.
  std::string rest() {
    std::string bytes;
    // `atEnd` is also true in front of a Ctrl-Z, so the position is compared too: it equals the
    // count only once `atEnd` has looked for another block and found none. Call this only while
    // `ioStatus` is 0, as after a failure `readChar` no longer moves the position.
    while (!(atEnd(frame) && frame.inputFile.position == frame.inputFile.count)) {
      bytes += static_cast<char>(readChar(frame));
    }
    return bytes;
  }
};

struct IntegerCase {
  std::string line;      // the line's bytes before its line end
  std::int32_t value;    // the result
  ErrorNumber ioStatus;  // 0, or 106
  std::string left;      // what the line still holds after the number
};

// Which tokens are numbers is the token parser's; here, which bytes make the
// token and which stay in the file.
TEST_F(InputFileTest, ReadIntegerTakesOneTokenAndLeavesTheRest) {
  const std::string fortyZeros(40, '0');
  // The 42-byte run shows the token limit: 32 zeros are taken and parsed as 0, and the other 8
  // zeros and "12" stay. In "+ 12" the blank ends the token, leaving a bare sign, which is no
  // number.
  const IntegerCase cases[] = {
      {"12", 12, 0, ""},
      {" \t 12 \t ", 12, 0, " \t "},
      {"-$10", -16, 0, ""},
      {"12 atoms", 12, 0, " atoms"},
      {"12\tatoms", 12, 0, "\tatoms"},
      {"12\x01x", 12, 0, "\x01x"},
      {fortyZeros + "12", 0, 0, "0000000012"},
      {"12x", 0, kInvalidNumericFormat, ""},
      {"+ 12", 0, kInvalidNumericFormat, ""},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    // A 106 recorded by one case would block the reads of the next.
    freshFrame();
    open(c.line + "\r\nnext");
    EXPECT_EQ(readInteger(frame), c.value);
    EXPECT_EQ(frame.ioStatus, c.ioStatus);
    // After a failure the reads take nothing, so what is left can't be looked at; `left` is unused
    // in those cases.
    if (c.ioStatus == 0) {
      EXPECT_EQ(rest(), c.left + "\r\nnext");
    }
  }
}

TEST_F(InputFileTest, ReadIntegerPassesOverBlankLinesAndGivesZeroAtTheEnd) {
  // The lone LF and the byte 1 count as separators, being below the blank in value. The second
  // read passes the remaining blank line and meets the end, which gives 0 without an error.
  open("\r\n   \r\n\t\x01\n  42\r\n  \r\n");
  EXPECT_EQ(readInteger(frame), 42);
  EXPECT_EQ(readInteger(frame), 0);
  EXPECT_EQ(frame.ioStatus, 0);
  EXPECT_TRUE(atEnd(frame));
}

TEST_F(InputFileTest, ReadIntegerStopsInFrontOfControlZ) {
  // The literal is in two pieces because a hex escape takes all the hex digits that follow it, and
  // would swallow the "12".
  open(
      "  \x1A"
      "12\r\n");
  EXPECT_EQ(readInteger(frame), 0);
  EXPECT_EQ(frame.ioStatus, 0);
  EXPECT_EQ(readChar(frame), kControlZ);
  EXPECT_EQ(readInteger(frame), 12);
}

TEST_F(InputFileTest, LinesEndWithCarriageReturnWithOrWithoutLineFeed) {
  for (const std::string lineEnd : {"\r\n", "\r"}) {
    SCOPED_TRACE(lineEnd == "\r" ? "CR" : "CR LF");
    freshFrame();
    open(std::string("first").append(lineEnd).append("second").append(lineEnd).append("third"));
    EXPECT_EQ(readText(frame, 255).view(), "first");
    skipLine(frame);
    EXPECT_EQ(readChar(frame), 's');
    skipLine(frame);
    EXPECT_EQ(readText(frame, 255).view(), "third");
    // Here no line end is left to take, and skipping is still no failure.
    skipLine(frame);
    EXPECT_TRUE(atEnd(frame));
    EXPECT_EQ(frame.ioStatus, 0);
  }
}

TEST_F(InputFileTest, LineFeedAloneIsAnOrdinaryByte) {
  open("one\ntwo\nthree\n");
  EXPECT_EQ(readText(frame, 255).view(), "one\ntwo\nthree\n");
  EXPECT_TRUE(atEnd(frame));

  freshFrame();
  open("one\ntwo\nthree\n");
  // With no CR in the text, the whole file is one line to `skipLine`.
  skipLine(frame);
  EXPECT_TRUE(atEnd(frame));
  EXPECT_EQ(readChar(frame), kControlZ);
}

TEST_F(InputFileTest, LineFeedAfterCarriageReturnIsTakenOnlyOnce) {
  open("a\r\n\nb");
  // Takes "a", the CR and one LF; the second LF belongs to the next line.
  skipLine(frame);
  EXPECT_EQ(readChar(frame), kLineFeed);
  EXPECT_EQ(readChar(frame), 'b');
}

TEST_F(InputFileTest, ReadCharOnAnEmptyLineTakesTheCarriageReturn) {
  open("\r\nnext\r\nlast\r\n");
  EXPECT_EQ(readChar(frame), kCarriageReturn);
  // The line end's LF is left, so skipping the line runs through the next one.
  skipLine(frame);
  EXPECT_EQ(readText(frame, 255).view(), "last");
}

TEST_F(InputFileTest, ControlZEndsTheTextForAllButReadChar) {
  open(
      "ab\x1A"
      "cd\r\n");
  EXPECT_FALSE(atEnd(frame));
  EXPECT_EQ(readText(frame, 255).view(), "ab");
  EXPECT_TRUE(atEnd(frame));
  // Stays in front of the Ctrl-Z, so the next `readText` is empty; only `readChar` gets past it to
  // "cd".
  skipLine(frame);
  EXPECT_EQ(readText(frame, 255).view(), "");
  EXPECT_EQ(readChar(frame), kControlZ);
  EXPECT_FALSE(atEnd(frame));
  EXPECT_EQ(readText(frame, 255).view(), "cd");
}

TEST_F(InputFileTest, TheEndOfTheFileIsNoFailure) {
  open("x");
  EXPECT_EQ(readChar(frame), 'x');
  EXPECT_TRUE(atEnd(frame));
  EXPECT_EQ(readChar(frame), kControlZ);
  // The reads at the end give an empty value or 0 and leave the status alone, so a caller tells
  // the end from data by `atEnd`.
  EXPECT_EQ(readText(frame, 255).view(), "");
  EXPECT_EQ(readInteger(frame), 0);
  skipLine(frame);
  EXPECT_EQ(frame.ioStatus, 0);
}

TEST_F(InputFileTest, ReadTextStopsAtItsLimitAndLeavesTheRest) {
  const std::string line(300, 'n');
  open(line + "\r\nnext");
  EXPECT_EQ(readText(frame, 255).view(), std::string(255, 'n'));
  EXPECT_EQ(readText(frame, 10).view(), std::string(10, 'n'));
  // Of the 300 bytes, 255 and then 10 were taken; the last 35 go here with the line end.
  skipLine(frame);
  EXPECT_EQ(readText(frame, 255).view(), "next");
}

TEST_F(InputFileTest, SkipLineStopsAtTheFirstLineEndOrControlZOfALongLine) {
  // Bytes next to CR and Ctrl-Z in value, and bytes with the top bit set: bytes that a test
  // of several bytes at once could take for a line end.
  const std::string near(
      "\x0C\x0E\x19\x1B\x8D\x9A\x00\xFF\x01\x7F"
      "a",
      11);
  // Lengths around a word and around the ends of the blocks, the line starting one byte in.
  for (std::size_t length : {0, 1, 6, 7, 8, 9, 15, 16, 17, 4093, 4094, 4095, 4096, 10000}) {
    for (unsigned char end : {kCarriageReturn, kControlZ}) {
      SCOPED_TRACE(testing::Message() << length << " bytes, then " << int{end});
      std::string line;
      for (std::size_t index = 0; index < length; ++index) {
        // The pattern is 11 bytes long and a word 8, so in the longer lines each value comes to
        // stand at every place in a word.
        line += near[index % near.size()];
      }
      // The end byte stands at index `length` + 1. With 4094 the CR is the last byte of the first
      // block and its LF the first of the second; with 4095 the CR itself opens the second block.
      addFile("input.txt", "s" + line + static_cast<char>(end) + "\nnext");
      openInputFile(frame, "input.txt");
      EXPECT_EQ(readChar(frame), 's');
      skipLine(frame);
      if (end == kControlZ) {
        EXPECT_TRUE(atEnd(frame));
        EXPECT_EQ(readChar(frame), kControlZ);
        // The LF is plain text after a Ctrl-Z; after a CR, `skipLine` has taken it as part of the
        // line end.
        EXPECT_EQ(readText(frame, 255).view(), "\nnext");
      } else {
        EXPECT_EQ(readText(frame, 255).view(), "next");
      }
      // The frame is reused from case to case, so the file is released before the next one is
      // opened.
      closeInputFile(frame);
      ASSERT_EQ(frame.ioStatus, 0);
    }
  }
}

TEST_F(InputFileTest, ReadsTheFileInBlocks) {
  // Read as 4096, 4096 and 1808 bytes.
  const std::string contents(10000, 'a');
  open(contents);
  std::string read = rest();
  EXPECT_EQ(read, contents);
  // Three blocks and the read that finds the end: never a request per byte.
  EXPECT_EQ(fake.files.readCalls, 4);
  for (const std::string& request : fake.files.requests) {
    if (request.rfind("read", 0) == 0) {
      EXPECT_EQ(request, "read " + std::to_string(InputFile::kBufferSize));
    }
  }
}

TEST_F(InputFileTest, AFailedReadIsRecordedAndEveryReadDeliversTheEndOfFile) {
  // Opening reads nothing, so the error first shows in `readInteger`.
  fake.files.readError = kInvalidFileHandle;
  open("12\r\n");
  EXPECT_EQ(readInteger(frame), 0);
  EXPECT_EQ(frame.ioStatus, kInvalidFileHandle);
  // Kept to show that the later reads return without asking the file service again.
  int calls = fake.files.readCalls;
  EXPECT_EQ(readChar(frame), kControlZ);
  EXPECT_EQ(readText(frame, 255).view(), "");
  EXPECT_TRUE(atEnd(frame));
  skipLine(frame);
  EXPECT_EQ(fake.files.readCalls, calls);
  EXPECT_EQ(frame.ioStatus, kInvalidFileHandle);
}

TEST_F(InputFileTest, AReadFailureInALaterBlockKeepsWhatWasTaken) {
  fake.files.readError = kGeneralFailure;
  fake.files.failingRead = 2;
  const std::string contents(InputFile::kBufferSize, 'a');
  open(contents + "bbb");
  EXPECT_EQ(readText(frame, 255).view(), std::string(255, 'a'));
  EXPECT_EQ(frame.ioStatus, 0);
  // 3841 bytes of the first block are still buffered and come through; the call after them needs
  // the second block and records the failure.
  while (frame.ioStatus == 0) {
    readChar(frame);
  }
  EXPECT_EQ(frame.ioStatus, kGeneralFailure);
}

TEST_F(InputFileTest, WhileAStepHasFailedNothingIsTaken) {
  open("12\r\nab");
  frame.ioStatus = kAccessDenied;
  EXPECT_EQ(readInteger(frame), 0);
  EXPECT_EQ(readChar(frame), kControlZ);
  EXPECT_EQ(readText(frame, 255).view(), "");
  EXPECT_TRUE(atEnd(frame));
  skipLine(frame);
  EXPECT_EQ(fake.files.readCalls, 0);
  frame.ioStatus = 0;
  // The refused reads moved nothing, so the number is still next once the status is cleared.
  EXPECT_EQ(readInteger(frame), 12);
}

TEST_F(InputFileTest, OpeningAndClosingFailures) {
  openInputFile(frame, "missing.txt");
  EXPECT_EQ(frame.ioStatus, kFileNotFound);
  EXPECT_FALSE(frame.inputFile.isOpen);

  // Each step needs the status cleared first, or it would return at once and the old number would
  // remain.
  frame.ioStatus = 0;
  EXPECT_EQ(readChar(frame), kControlZ);
  EXPECT_EQ(frame.ioStatus, kFileNotOpenForInput);

  frame.ioStatus = 0;
  closeInputFile(frame);
  EXPECT_EQ(frame.ioStatus, kFileNotOpen);

  frame.ioStatus = 0;
  fake.files.openErrors["locked.txt"] = kAccessDenied;
  openInputFile(frame, "locked.txt");
  EXPECT_EQ(frame.ioStatus, kAccessDenied);

  frame.ioStatus = 0;
  fake.files.closeError = kInvalidFileHandle;
  open("x");
  closeInputFile(frame);
  EXPECT_EQ(frame.ioStatus, kInvalidFileHandle);
  // The file is marked closed before the service is asked, so it counts as closed even when that
  // fails.
  EXPECT_FALSE(frame.inputFile.isOpen);
}

TEST_F(InputFileTest, ReopeningStartsAtTheFirstByteOfTheNewFile) {
  open("first file");
  EXPECT_EQ(readChar(frame), 'f');
  closeInputFile(frame);
  addFile("other.txt", "other");
  openInputFile(frame, "other.txt");
  // The old block still held "irst file"; opening resets the position and the count, so none of it
  // is delivered.
  EXPECT_EQ(readText(frame, 255).view(), "other");
  EXPECT_EQ(fake.files.openCount(), 1);
}

}  // namespace
