#include "data/protein_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/input_file.h"
#include "frame/io_status.h"
#include "support/frame_fixture.h"

namespace {

class ProteinSequenceTest : public FrameFixture {
 protected:
  /// Loads "bsa.txt" holding `contents`; the exit code if the load stopped, else -1.
  int load(const std::string& contents) {
    addFile("bsa.txt", contents);
    return exitCodeOf([&] { loadProteinSequence(frame, sequence); });
  }

  /// The letters read, as a string.
  std::string letters() const {
    std::string read;
    for (int position = 1; position <= sequence.length; ++position) {
      read += static_cast<char>(sequence.letters[position]);
    }
    return read;
  }

  ProteinSequence sequence{};
};

struct SequenceCase {
  const char* what;
  std::string file;
  std::string letters;
};

TEST_F(ProteinSequenceTest, TakesTheFirstByteOfEveryLine) {
  const SequenceCase cases[] = {
      {"CR LF", "M\r\nK\r\nW\r\n", "MKW"},
      {"CR alone", "M\rK\rW\r", "MKW"},
      {"no line end after the last line", "M\r\nK\r\nW", "MKW"},
      {"Ctrl-Z after the last line end", "M\r\nK\r\n\x1A", "MK"},
      {"Ctrl-Z in the middle", "M\r\nK\r\n\x1A\r\nW\r\nY\r\n", "MK"},
      {"Ctrl-Z later in a line", "M\r\nK\x1A\r\nW\r\n", "MK"},
      {"the rest of a line ignored", "MKW\r\nA\r\n", "MA"},
      {"a line opening with a blank", " M\r\n", " "},
      {"an empty line runs into the next", "M\r\n\r\nK\r\nW\r\n", "M\rW"},
      {"an empty line at the end", "M\r\nK\r\n\r\n", "MK\r"},
      {"line feeds alone: one line", "M\nK\nW\n", "M"},
      {"an empty file", "", ""},
      {"Ctrl-Z first",
       "\x1A"
       "M\r\n",
       ""},
      {"small letters kept as they are", "m\r\nk\r\n", "mk"},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.what);
    sequence = ProteinSequence{};
    frame = Frame{};
    frame.platform = fake.platform();
    ASSERT_EQ(load(c.file), -1);
    EXPECT_EQ(letters(), c.letters);
    EXPECT_EQ(sequence.letters[sequence.length + 1], 0);
    EXPECT_EQ(fake.files.openCount(), 0);
  }
}

TEST_F(ProteinSequenceTest, HoldsUpTo1000Letters) {
  std::string lines;
  for (int i = 0; i < 999; ++i) {
    lines += std::string(1, static_cast<char>('A' + i % 26)) + "\r\n";
  }
  ASSERT_EQ(load(lines), -1);
  EXPECT_EQ(sequence.length, 999);
  EXPECT_EQ(sequence.letters[999], 'A' + 998 % 26);
  EXPECT_EQ(sequence.letters[1000], 0);

  sequence = ProteinSequence{};
  frame = Frame{};
  frame.platform = fake.platform();
  ASSERT_EQ(load(lines + "Z\r\n"), -1);
  EXPECT_EQ(sequence.length, 1000);
  EXPECT_EQ(sequence.letters[1000], 'Z');
}

TEST_F(ProteinSequenceTest, The1001stLetterStopsWith201) {
  std::string lines;
  for (int i = 0; i < 1001; ++i) {
    lines += "G\r\n";
  }
  EXPECT_EQ(load(lines), kValueOutOfRange);
  EXPECT_EQ(sequence.length, 1000);
  EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 201 at ");
}

TEST_F(ProteinSequenceTest, FailuresOfTheFile) {
  EXPECT_EQ(exitCodeOf([&] { loadProteinSequence(frame, sequence); }), kFileNotFound);

  frame = Frame{};
  frame.platform = fake.platform();
  fake.files.readError = kAccessDenied;
  EXPECT_EQ(load("M\r\n"), kAccessDenied);
  EXPECT_EQ(sequence.length, 0);
}

/// The files of the fake file service, handed out at most `blockLimit` bytes
/// per read, so that the input file's block may end after any byte.
class ShortReadFileService : public FakeFileService {
 public:
  using FakeFileService::FakeFileService;

  std::size_t blockLimit = InputFile::kBufferSize;

  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override {
    return FakeFileService::read(handle, buffer, std::min(capacity, blockLimit), got);
  }
};

/// The loading of "bsa.txt" line by line with the general reading operations
/// alone: the end test, the letter and the rest of its line, each step with
/// its check. What `loadProteinSequence` must match, however it takes the lines.
void loadLineByLine(Frame& frame, ProteinSequence& sequence) {
  openInputFile(frame, kProteinFileName);
  checkIoStatus(frame);
  sequence.length = 0;
  for (;;) {
    bool ended = atEnd(frame);
    checkIoStatus(frame);
    if (ended) {
      break;
    }
    if (sequence.length == ProteinSequence::kLongest) {
      failureStop(frame, kValueOutOfRange);
    }
    ++sequence.length;
    sequence.letters[sequence.length] = readChar(frame);
    skipLine(frame);
    checkIoStatus(frame);
  }
  closeInputFile(frame);
  checkIoStatus(frame);
}

/// What a load ended with: the sequence, the exit code (-1 when it returned)
/// and the number of reads it asked for.
struct LoadOutcome {
  ProteinSequence sequence{};
  int exitCode = -1;
  int readCalls = 0;
};

template <typename Load>
LoadOutcome loadWith(Load load, const std::string& contents, std::size_t blockLimit,
                     int failingRead) {
  FakePlatform fake;
  ShortReadFileService files(fake.events);
  files.blockLimit = blockLimit;
  files.files["bsa.txt"] = contents;
  if (failingRead > 0) {
    files.readError = kGeneralFailure;
    files.failingRead = failingRead;
  }
  Frame frame{};
  frame.platform = {&fake.console, &files, &fake.process};
  LoadOutcome outcome;
  outcome.exitCode = exitCodeOf([&] { load(frame, outcome.sequence); });
  outcome.readCalls = files.readCalls;
  return outcome;
}

std::string repeated(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) {
    lines += line;
  }
  return lines;
}

TEST(ProteinSequenceLoadTest, TakesTheSameLettersAndStopsAtTheSameStepAsLineByLine) {
  std::vector<std::string> files = {
      "M\r\nK\r\nW\r\n",
      "M\rK\rW\r",
      "M\rK\rW",
      "M\r\nK\r",
      "M\r\n\r\nK\r\n\r\n",
      "M\r\r\nK\r\r\r\nW\r\n",
      "M\nK\r\nW\nY\r\n",
      "M\r\nKW\r\nAYC\rV\r\n",
      "M\r\nK\x1A\r\nW\r\n",
      "M\r\n\x1A\r\nW\r\n",
      "M\r\nK\r\x1A",
      "M\r\nK\r\n\x1A",
      "\x1AM\r\n",
      std::string("\0\r\n\n\r\n\x1A", 7),
      "",
      repeated("G\r\n", 999) + "W",
      repeated("G\r\n", 1000),
      repeated("G\r\n", 1000) + "\x1A",
      repeated("G\r\n", 1000) + "\r\n",
      repeated("G\r\n", 1001),
      repeated("G\r", 1001),
  };
  // A first line long enough to put each byte of the short lines after it,
  // one alignment after the other, at the end of the 4096-byte block: among
  // them a CR as the block's last byte and its LF as the next block's first.
  for (int length = 3000; length < 3006; ++length) {
    std::string longLine(length, 'x');
    longLine.front() = 'M';
    files.push_back(longLine + "\r\n" + repeated("G\r\n", 500));
    files.push_back(longLine + "\r" + repeated("G\r", 700));
    files.push_back(longLine + "\r\n" + repeated("G\r\nK\r", 300));
  }
  for (const std::string& contents : files) {
    for (std::size_t blockLimit : {1, 2, 3, 4, 5, 7, 64, 4096}) {
      const auto lineByLine = [](Frame& frame, ProteinSequence& sequence) {
        loadLineByLine(frame, sequence);
      };
      const auto loader = [](Frame& frame, ProteinSequence& sequence) {
        loadProteinSequence(frame, sequence);
      };
      const LoadOutcome whole = loadWith(lineByLine, contents, blockLimit, 0);
      // The first and the last reads fail, and a few between.
      const std::set<int> failingReads = {
          0, 1, 2, 3, whole.readCalls / 2, whole.readCalls - 1, whole.readCalls};
      for (int failingRead : failingReads) {
        SCOPED_TRACE("file \"" + contents.substr(0, 12) + "\" of " +
                     std::to_string(contents.size()) + " bytes, blocks of at most " +
                     std::to_string(blockLimit) + ", read " + std::to_string(failingRead) +
                     " failing");
        const LoadOutcome expected = loadWith(lineByLine, contents, blockLimit, failingRead);
        const LoadOutcome outcome = loadWith(loader, contents, blockLimit, failingRead);
        ASSERT_EQ(outcome.exitCode, expected.exitCode);
        ASSERT_EQ(outcome.readCalls, expected.readCalls);
        // A failure in an end test leaves the length of the lines before; one
        // within a line has counted that line's letter already.
        ASSERT_EQ(outcome.sequence.length, expected.sequence.length);
        ASSERT_TRUE(std::equal(outcome.sequence.letters.items,
                               outcome.sequence.letters.items + ProteinSequence::kLongest,
                               expected.sequence.letters.items));
      }
    }
  }
}

}  // namespace
