#include "analysis/longest_fragment.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"

namespace {

class LongestFragmentTest : public FrameFixture {
 protected:
  LongestFragmentTest() { openSinks(); }

  void setSequence(const std::string& letters) {
    sequence = ProteinSequence{};
    for (char letter : letters) {
      sequence.letters[++sequence.length] = static_cast<unsigned char>(letter);
    }
  }

  ProteinSequence sequence{};
};

struct FragmentCase {
  std::string letters;
  int length, start, end;
};

TEST_F(LongestFragmentTest, FindsTheFirstLongestFragmentThatACutLetterCloses) {
  const FragmentCase cases[] = {
      {"AFGGGWK", 4, 3, 6}, {"GGGG", 0, 1, 0}, {"", 0, 1, 0},       {"FGGGG", 1, 1, 1},
      {"AFGGGG", 2, 1, 2},  {"GFGF", 2, 1, 2}, {"GGGY", 4, 1, 4},   {"FW", 1, 1, 1},
      {"AfG", 0, 1, 0},     {"wyY", 3, 1, 3},  {"YFFFWY", 1, 1, 1},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE("sequence \"" + c.letters + "\"");
    SectionCounters counters{};
    setSequence(c.letters);
    fake.console.screen.clear();
    reportLongestFragment(frame, sequence, counters);
    EXPECT_EQ(fake.console.screen, "5. feladat\r\nhossza: " + std::to_string(c.length) +
                                       "; kezdet helye: " + std::to_string(c.start) +
                                       "; v\x82g helye: " + std::to_string(c.end) + "\r\n\r\n");
    EXPECT_EQ(counters.fragmentStart, c.start);
    EXPECT_EQ(counters.fragmentEnd, c.end);
  }
  EXPECT_EQ(closedResultFile(), "");
}

TEST_F(LongestFragmentTest, AThousandLettersWithTheCutLast) {
  SectionCounters counters{};
  setSequence(std::string(999, 'G') + "W");
  reportLongestFragment(frame, sequence, counters);
  EXPECT_EQ(counters.fragmentStart, 1);
  EXPECT_EQ(counters.fragmentEnd, 1000);
}

}  // namespace
