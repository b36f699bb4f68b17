/*
 * Checks the count on short sequences in which real cuts stand beside near misses, then the
 * section's text as a frame on the fake platform receives it. The counting needs no frame; the
 * report needs one with its sinks open.
 */
#include "analysis/cysteine_count.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"
#include "support/protein_letters.h"

namespace {

TEST(CysteinesBeforeFirstCutTest, CountsTheCysteinesAheadOfTheFirstRFollowedByAOrV) {
  // In "CRCRA" the first R is followed by a C and cuts nothing, so the second C counts too: 2. In
  // "CracCRV" the small letters neither count nor cut.
  const std::pair<std::string, int> cases[] = {
      {"CCRVC", 2},
      {"RACC", 0},
      {"CRCRA", 2},
      {"CRACC", 1},
      {"RRV", 0},
      {"CRV", 1},
      {"CracCRV", 2},
      // No cut among the letters: every C counts.
      {"CCR", 2},
      {"CCC", 3},
      {"C", 1},
      {"", 0},
      {"CRc", 1},
      {std::string(999, 'C') + "R", 999},
      {std::string(998, 'C') + "RV", 998},
  };
  for (const auto& [letters, count] : cases) {
    SCOPED_TRACE("sequence \"" + letters.substr(0, 20) + "\"");
    EXPECT_EQ(cysteinesBeforeFirstCut(sequenceOf(letters)), count);
  }
}

class ReportCysteineCountTest : public FrameFixture {
 protected:
  ReportCysteineCountTest() { openSinks(); }
};

TEST_F(ReportCysteineCountTest, WritesTheTitleAndTheCountOnTheScreenOnly) {
  // exitCodeOf gives -1 when the call returns without stopping the program.
  ASSERT_EQ(exitCodeOf([&] { reportCysteineCount(frame, 12); }), -1);
  EXPECT_EQ(fake.console.screen,
            "6. feladat\r\nAz elso has\xA1t\xA0sig 12 darab Cisztein van.\r\n");
  EXPECT_EQ(closedResultFile(), "");
}

}  // namespace
