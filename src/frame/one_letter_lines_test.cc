#include "frame/one_letter_lines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/frame_fixture.h"

namespace {

class OneLetterLinesTest : public FrameFixture {
 protected:
  /// Opens a file holding `contents`; its first block comes in with the first look at a byte.
  void open(const std::string& contents) {
    addFile("input.txt", contents);
    openInputFile(frame, "input.txt");
    ASSERT_EQ(frame.ioStatus, 0);
  }

  /// What the block holds from the next byte on: the whole rest of a file that fits in one block.
  std::string leftInBlock() const {
    const InputFile& file = frame.inputFile;
    return {reinterpret_cast<const char*>(file.buffer + file.position),
            static_cast<std::size_t>(file.count - file.position)};
  }
};

struct OneLetterLinesCase {
  const char* what;
  std::string contents;
  std::uint16_t limit;
  std::string letters;  ///< the bytes of the lines taken
  std::string left;     ///< what the file still holds afterwards
};

TEST_F(OneLetterLinesTest, TakesOnlyLinesOfOneByteAndALineEnd) {
  const OneLetterLinesCase cases[] = {
      {"CR LF", "G\r\nK\r\nW\r\n", 100, "GKW", ""},
      {"CR alone, the last CR ending the block", "G\rK\rW\r", 100, "GK", "W\r"},
      {"CR alone before a byte", "G\rK\rW\rX", 100, "GKW", "X"},
      {"a CR after a CR", "G\r\r\nK\r\n", 100, "G", "\r\nK\r\n"},
      {"up to the limit", "G\r\nK\r\nW\r\n", 2, "GK", "W\r\n"},
      {"the limit 0", "G\r\nK\r\n", 0, "", "G\r\nK\r\n"},
      {"an empty line", "G\r\nK\r\n\r\nW\r\n", 100, "GK", "\r\nW\r\n"},
      {"a Ctrl-Z opening a line", "G\r\n\x1A\r\nW\r\n", 100, "G", "\x1A\r\nW\r\n"},
      {"a Ctrl-Z after the letter", "G\r\nK\x1A\r\nW\r\n", 100, "G", "K\x1A\r\nW\r\n"},
      {"a line of two bytes", "G\r\nKW\r\nA\r\n", 100, "G", "KW\r\nA\r\n"},
      {"an LF alone ends no line", "G\nK\r\n", 100, "", "G\nK\r\n"},
      {"an LF or a zero byte as the letter", std::string("\n\r\n\0\r\nA", 7), 100,
       std::string("\n\0", 2), "A"},
      {"the last line without its LF", "G\r\nK\r", 100, "G", "K\r"},
      {"the last line without a line end", "G\r\nK", 100, "G", "K"},
      {"an empty file", "", 100, "", ""},
  };
  for (const OneLetterLinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    freshFrame();
    open(c.contents);
    // A look at the next byte brings the first block in.
    atEnd(frame);
    const int reads = fake.files.readCalls;
    unsigned char letters[100] = {};
    std::uint16_t taken = readOneLetterLines(frame, letters, c.limit);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(letters), taken), c.letters);
    EXPECT_EQ(leftInBlock(), c.left);
    EXPECT_EQ(frame.ioStatus, 0);
    EXPECT_EQ(fake.files.readCalls, reads);
  }
}

TEST_F(OneLetterLinesTest, TakesNothingThatIsNotInTheBlockYet) {
  std::string contents;
  for (int i = 0; i < InputFile::kBufferSize / 3 + 10; ++i) {
    contents += "G\r\n";
  }
  open(contents);
  unsigned char letters[InputFile::kBufferSize] = {};
  EXPECT_EQ(readOneLetterLines(frame, letters, InputFile::kBufferSize), 0);
  atEnd(frame);
  // 1365 lines fill 4095 bytes; the G in the block's last byte waits for the next block.
  EXPECT_EQ(readOneLetterLines(frame, letters, InputFile::kBufferSize), InputFile::kBufferSize / 3);
  EXPECT_EQ(fake.files.readCalls, 1);
  EXPECT_EQ(readChar(frame), 'G');
}

TEST_F(OneLetterLinesTest, TakesNothingAfterAFailureOrOnAClosedFile) {
  open("G\r\nK\r\n");
  atEnd(frame);
  unsigned char letters[10] = {};
  frame.ioStatus = kAccessDenied;
  EXPECT_EQ(readOneLetterLines(frame, letters, 10), 0);
  frame.ioStatus = 0;
  closeInputFile(frame);
  EXPECT_EQ(readOneLetterLines(frame, letters, 10), 0);
  EXPECT_EQ(frame.ioStatus, 0);
}

}  // namespace
