/*
 * Checks the search for the longest closed fragment on sequences with known length, start and end,
 * then its limit at the sequence's length, then the section's text on the fake console. The report
 * is given a ready fragment, so its test does not depend on the search.
 */
#include "analysis/longest_fragment.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"
#include "support/protein_letters.h"

namespace {

struct FragmentCase {
  std::string letters;
  int length, start, end;
};

TEST(LongestFragmentTest, FindsTheFirstLongestFragmentThatACutLetterCloses) {
  // "GFGGGFGGGFGGGGF" has cuts at 2, 6, 10 and 15, so its fragments are 2, 4, 4 and 5 long, and
  // the last one starts at 15 - 5 + 1 = 11. In "YFFFWY" every fragment is 1 long and the first
  // stays.
  const FragmentCase cases[] = {
      {"AFGGGWK", 4, 3, 6},
      {"GGGG", 0, 1, 0},
      {"", 0, 1, 0},
      {"FGGGG", 1, 1, 1},
      {"AFGGGG", 2, 1, 2},
      {"GFGF", 2, 1, 2},
      {"GGGY", 4, 1, 4},
      {"FW", 1, 1, 1},
      {"AfG", 0, 1, 0},
      {"wyY", 3, 1, 3},
      {"YFFFWY", 1, 1, 1},
      {"GFGGGFGGGFGGGGF", 5, 11, 15},
      {std::string(999, 'G') + "W", 1000, 1, 1000},
      {"F" + std::string(998, 'G') + "Y", 999, 2, 1000},
  };
  for (const FragmentCase& c : cases) {
    SCOPED_TRACE("sequence \"" + c.letters.substr(0, 20) + "\"");
    const Fragment fragment = longestFragment(sequenceOf(c.letters));
    EXPECT_EQ(fragment.length, c.length);
    EXPECT_EQ(fragment.start, c.start);
    EXPECT_EQ(fragment.end, c.end);
  }
}

TEST(LongestFragmentTest, LooksNoFurtherThanTheLettersRead) {
  ProteinSequence sequence = sequenceOf("GGG");
  // Position 4 lies past the length of 3; a scan that went on to it would close a fragment of 4.
  sequence.letters[4] = 'F';
  EXPECT_EQ(longestFragment(sequence).length, 0);
}

class ReportLongestFragmentTest : public FrameFixture {
 protected:
  ReportLongestFragmentTest() { openSinks(); }
};

TEST_F(ReportLongestFragmentTest, WritesTheTitleTheFragmentAndAnEmptyLineOnTheScreenOnly) {
  ASSERT_EQ(exitCodeOf([&] { reportLongestFragment(frame, Fragment{46, 287, 332}); }), -1);
  EXPECT_EQ(fake.console.screen,
            "5. feladat\r\nhossza: 46; kezdet helye: 287; v\x82g helye: 332\r\n\r\n");
  // One pass for each line: the title, the fragment and the empty line.
  EXPECT_EQ(fake.console.passes.size(), 3u);
  EXPECT_EQ(closedResultFile(), "");
}

}  // namespace
