#include "data/protein_sequence.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
