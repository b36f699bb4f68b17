#include "data/protein_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "frame/one_letter_lines.h"
#include "support/fake_platform_assertions.h"
#include "support/frame_fixture.h"
#include "support/protein_letters.h"

namespace {

class ProteinSequenceTest : public FrameFixture {
 protected:
  /// Loads "bsa.txt" holding `contents`; the exit code if the load stopped, else -1.
  int load(const std::string& contents) {
    addFile("bsa.txt", contents);
    return exitCodeOf([&] { loadProteinSequence(frame, sequence); });
  }

  /// The letters read, as a string.
  std::string letters() const { return lettersOf(sequence); }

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
    freshFrame();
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
  freshFrame();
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
  EXPECT_TRUE(stoppedWith(fake, kValueOutOfRange));
}

TEST_F(ProteinSequenceTest, FailuresOfTheFile) {
  EXPECT_EQ(exitCodeOf([&] { loadProteinSequence(frame, sequence); }), kFileNotFound);

  freshFrame();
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

/// "bsa.txt" holding `contents`, read through blocks of at most `blockLimit`
/// bytes, from the `failingRead`-th read on (counting from 1) with a failure;
/// 0 for none.
struct ShortReadFrame {
  ShortReadFrame(const std::string& contents, std::size_t blockLimit, int failingRead = 0) {
    files.blockLimit = blockLimit;
    files.files["bsa.txt"] = contents;
    if (failingRead > 0) {
      files.readError = kGeneralFailure;
      files.failingRead = failingRead;
    }
    frame.platform = {&fake.console, &files, &fake.process};
  }

  FakePlatform fake;
  ShortReadFileService files{fake.events};
  Frame frame{};
};

std::string repeated(const std::string& line, int times) {
  std::string lines;
  for (int i = 0; i < times; ++i) {
    lines += line;
  }
  return lines;
}

/// Files whose lines end in every way, with Ctrl-Z in every place, up to and
/// past the 1000 letters that a sequence holds.
std::vector<std::string> proteinFiles() {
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
  // A first line long enough to put each byte of the one-letter lines after it,
  // one alignment after the other, at the end of the 4096-byte block: among
  // them a CR as the block's last byte and its LF as the next block's first.
  for (int length = 3000; length < 3006; ++length) {
    std::string longLine(length, 'x');
    longLine.front() = 'M';
    files.push_back(longLine + "\r\n" + repeated("G\r\n", 500));
    files.push_back(longLine + "\r" + repeated("G\r", 700));
    files.push_back(longLine + "\r\n" + repeated("G\r\nK\r", 300));
  }
  return files;
}

constexpr std::size_t kBlockLimits[] = {1, 2, 3, 4, 5, 7, 64, 4096};

/// Where the reading steps have left the input file, and their status.
std::string stateOf(const Frame& frame) {
  const InputFile& file = frame.inputFile;
  return "position " + std::to_string(file.position) + " of " + std::to_string(file.count) +
         (file.endReached ? ", end reached" : "") + (file.isOpen ? ", open" : ", closed") +
         ", status " + std::to_string(frame.ioStatus);
}

/// Whether the block holds a line of one byte and a CR from the file's
/// position on, and the byte after the CR, which tells whether an LF belongs
/// to the line end: a line that the one-letter path is there to take.
bool blockHoldsOneLetterLine(const InputFile& file) {
  if (file.position + 3 > file.count) {
    return false;
  }
  const unsigned char letter = file.buffer[file.position];
  return letter != kCarriageReturn && letter != kControlZ &&
         file.buffer[file.position + 1] == kCarriageReturn;
}

/// Takes one-letter lines, at most `limit`, from where `frame` stands, on a copy of
/// it, and takes as many lines with `atEnd`, `readChar` and `skipLine` on
/// another copy: both take the same letters and leave the file in the same
/// place, neither reads from the file, and the one-letter lines stop at the
/// limit or in front of a line of another kind.
void checkOneLetterLinesFrom(const ShortReadFrame& file, const Frame& frame, std::uint16_t limit) {
  const int readsBefore = file.files.readCalls;
  Frame fast = frame;
  constexpr unsigned char kUntouched = 0xEE;
  std::array<unsigned char, ProteinSequence::kLongest + 1> letters;
  letters.fill(kUntouched);
  const std::uint16_t taken = readOneLetterLines(fast, letters.data(), limit);
  ASSERT_EQ(file.files.readCalls, readsBefore) << "the one-letter lines read from the file";
  ASSERT_LE(taken, limit);
  ASSERT_EQ(letters[taken], kUntouched) << "a letter stored past the lines taken";

  Frame general = frame;
  std::string stepped;
  for (int line = 0; line < taken; ++line) {
    ASSERT_FALSE(atEnd(general)) << "the one-letter lines went on past the end, at line " << line;
    stepped += static_cast<char>(readChar(general));
    skipLine(general);
  }
  ASSERT_EQ(file.files.readCalls, readsBefore) << "the general steps needed a read";
  ASSERT_EQ(std::string(letters.begin(), letters.begin() + taken), stepped);
  ASSERT_EQ(stateOf(fast), stateOf(general));
  if (taken < limit && fast.ioStatus == 0 && fast.inputFile.isOpen) {
    ASSERT_FALSE(blockHoldsOneLetterLine(fast.inputFile))
        << "stopped in front of a one-letter line, after " << taken;
  }
}

// The one-letter path of the loader promises what the general reading steps
// would do for the lines it takes: it is checked from the start of every line
// of each file, with limits of every size.
TEST(OneLetterLinesOnProteinFilesTest, TakeWhatTheGeneralStepsTakeWithoutReadingFromTheFile) {
  constexpr std::uint16_t kLimits[] = {ProteinSequence::kLongest, 0, 1, 2, 5};
  for (const std::string& contents : proteinFiles()) {
    for (std::size_t blockLimit : kBlockLimits) {
      SCOPED_TRACE("file \"" + contents.substr(0, 12) + "\" of " + std::to_string(contents.size()) +
                   " bytes, blocks of at most " + std::to_string(blockLimit));
      ShortReadFrame file(contents, blockLimit);
      Frame& frame = file.frame;
      openInputFile(frame, kProteinFileName);
      ASSERT_EQ(frame.ioStatus, 0);
      for (std::size_t line = 0;; ++line) {
        SCOPED_TRACE("from line " + std::to_string(line));
        ASSERT_NO_FATAL_FAILURE(
            checkOneLetterLinesFrom(file, frame, kLimits[line % std::size(kLimits)]));
        if (atEnd(frame) || frame.ioStatus != 0) {
          break;
        }
        readChar(frame);
        skipLine(frame);
      }
      ASSERT_EQ(frame.ioStatus, 0);
      // At the end of the text there is nothing to take.
      ASSERT_NO_FATAL_FAILURE(checkOneLetterLinesFrom(file, frame, ProteinSequence::kLongest));
    }
  }
}

/// What a load ended with: the letters, the exit code (-1 when it returned)
/// and the number of reads it asked for.
struct LoadOutcome {
  std::string letters;
  int exitCode = -1;
  int readCalls = 0;
};

LoadOutcome loadWith(const std::string& contents, std::size_t blockLimit, int failingRead) {
  ShortReadFrame file(contents, blockLimit, failingRead);
  ProteinSequence sequence{};
  LoadOutcome outcome;
  outcome.exitCode = exitCodeOf([&] { loadProteinSequence(file.frame, sequence); });
  outcome.letters = lettersOf(sequence);
  outcome.readCalls = file.files.readCalls;
  return outcome;
}

TEST(ProteinSequenceLoadTest, TakesTheFilesLettersInBlocksOfAnySizeAndStopsAtAFailedRead) {
  for (const std::string& contents : proteinFiles()) {
    const std::string letters = proteinFileLetters(contents);
    const bool tooMany = letters.size() > ProteinSequence::kLongest;
    for (std::size_t blockLimit : kBlockLimits) {
      SCOPED_TRACE("file \"" + contents.substr(0, 12) + "\" of " + std::to_string(contents.size()) +
                   " bytes, blocks of at most " + std::to_string(blockLimit));
      const LoadOutcome whole = loadWith(contents, blockLimit, 0);
      ASSERT_EQ(whole.exitCode, tooMany ? kValueOutOfRange : -1);
      ASSERT_EQ(whole.letters, letters.substr(0, ProteinSequence::kLongest));
      // The first and the last reads fail, and a few between: each stops
      // the load at once, with the letters taken before it.
      const std::set<int> failingReads = {1, 2, 3, whole.readCalls / 2, whole.readCalls};
      for (int failingRead : failingReads) {
        if (failingRead < 1 || failingRead > whole.readCalls) {
          continue;
        }
        SCOPED_TRACE("read " + std::to_string(failingRead) + " failing");
        const LoadOutcome failed = loadWith(contents, blockLimit, failingRead);
        ASSERT_EQ(failed.exitCode, kGeneralFailure);
        ASSERT_EQ(failed.readCalls, failingRead);
        ASSERT_EQ(whole.letters.substr(0, failed.letters.size()), failed.letters);
      }
    }
  }
}

}  // namespace
