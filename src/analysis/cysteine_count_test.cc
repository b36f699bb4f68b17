#include "analysis/cysteine_count.h"

#include <gtest/gtest.h>

#include <string>

#include "support/frame_fixture.h"

namespace {

class CysteineCountTest : public FrameFixture {
 protected:
  CysteineCountTest() { openSinks(); }

  /// The count that the section writes for `letters`, checking the screen's lines.
  int countFor(const std::string& letters) {
    ProteinSequence sequence{};
    for (char letter : letters) {
      sequence.letters[++sequence.length] = static_cast<unsigned char>(letter);
    }
    SectionCounters counters{};
    counters.cysteineCount = 99;
    fake.console.screen.clear();
    reportCysteineCount(frame, sequence, counters);
    EXPECT_EQ(fake.console.screen, "6. feladat\r\nAz elso has\xA1t\xA0sig " +
                                       std::to_string(counters.cysteineCount) +
                                       " darab Cisztein van.\r\n");
    return counters.cysteineCount;
  }
};

TEST_F(CysteineCountTest, CountsTheCysteinesAheadOfTheFirstRFollowedByAOrV) {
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
  };
  for (const auto& [letters, count] : cases) {
    SCOPED_TRACE("sequence \"" + letters + "\"");
    EXPECT_EQ(countFor(letters), count);
  }
  EXPECT_EQ(closedResultFile(), "");
}

TEST_F(CysteineCountTest, AnRInTheLastOfAThousandPositionsLooksNoFurther) {
  EXPECT_EQ(countFor(std::string(999, 'C') + "R"), 999);
  EXPECT_EQ(countFor(std::string(998, 'C') + "RV"), 998);
}

}  // namespace
