/*
 * Checks the sort by the order it leaves, equal masses included, and the listing by its exact
 * bytes on the screen and in the result file. Tables come from `tableOf`, which fills up short
 * lists with heavy entries, so a case names only the entries it is about. One test passes the
 * sorted table on to the sum formula, whose lookup depends on the order among entries of one code.
 */
#include "analysis/mass_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/sum_formula.h"
#include "support/fake_platform_assertions.h"
#include "support/frame_fixture.h"
#include "support/protein_letters.h"

namespace {

using NamesAndMasses = std::vector<std::pair<std::string, std::int16_t>>;

/// The 20 entries from (name, mass) pairs; the rest are "HeavyN", weighing 1000 + N.
AminoAcidTable tableOf(const NamesAndMasses& entries) {
  // The zeroed table leaves every field not set below at 0, such as the atom counts.
  AminoAcidTable table{};
  for (int position = 1; position <= 20; ++position) {
    AminoAcid& entry = table[position];
    std::string name = "Heavy" + std::to_string(position);
    // The fillers already stand in increasing order, so after a sort they follow lighter entries
    // unmoved: two light entries are followed by "Heavy3" with 1003.
    entry.mass = static_cast<std::int16_t>(1000 + position);
    // Positions count from 1 and `entries` from 0; entries past the twentieth would be ignored.
    if (position <= static_cast<int>(entries.size())) {
      name = entries[position - 1].first;
      entry.mass = entries[position - 1].second;
    }
    // The length is kept in one byte, so a name may have at most 255 characters.
    entry.name.length = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), entry.name.bytes);
    // The codes run from A to T by position before any sort, which lets a test tell where an entry
    // came from.
    entry.code = static_cast<unsigned char>('A' + position - 1);
  }
  return table;
}

/// The names in the table's order, up to `count` of them.
std::vector<std::string> namesOf(const AminoAcidTable& table, int count = 20) {
  std::vector<std::string> names;
  for (int position = 1; position <= count; ++position) {
    // Each name is copied into a string of its own, so the list stays valid when the table
    // changes.
    names.emplace_back(table[position].name.view());
  }
  return names;
}

struct SortCase {
  const char* what;
  NamesAndMasses entries;
  std::vector<std::string> firstNames;  ///< the first names after the sort
};

TEST(SortByMassTest, LeavesTheOrderOfItsSelectionsAndExchanges) {
  NamesAndMasses allEqual;
  std::vector<std::string> allEqualNames;
  // Twenty entries of mass 100 leave no filler in the table; as no entry is strictly lighter than
  // another, each is exchanged only with itself.
  for (int i = 0; i < 20; ++i) {
    allEqualNames.push_back("Entry " + std::to_string(i));
    allEqual.emplace_back(allEqualNames.back(), 100);
  }
  // In the case of two exchanges, S trades places with P, giving S Q R P T, and then T with Q,
  // giving S T R P Q.
  const SortCase cases[] = {
      {"lightest first", {{"B", 89}, {"A", 75}}, {"A", "B", "Heavy3"}},
      // Z is exchanged with X, which so comes after Y although it stood before it.
      {"an exchange carries an entry past one of equal mass",
       {{"X", 131}, {"Y", 131}, {"Z", 75}},
       {"Z", "Y", "X", "Heavy4"}},
      {"two exchanges past equal masses",
       {{"P", 5}, {"Q", 5}, {"R", 5}, {"S", 1}, {"T", 1}},
       {"S", "T", "R", "P", "Q", "Heavy6"}},
      {"an ordered table keeps its order, equal masses included", allEqual, allEqualNames},
      {"negative masses first, compared with their sign",
       {{"Zero", 0}, {"Five", 5}, {"Minus", -32764}, {"Minus one", -1}},
       {"Minus", "Minus one", "Zero", "Five", "Heavy5"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    AminoAcidTable table = tableOf(c.entries);
    sortByMass(table);
    const int count = static_cast<int>(c.firstNames.size());
    EXPECT_EQ(namesOf(table, count), c.firstNames);
    // The names cover only the first places; this loop checks the masses of the whole table,
    // fillers included.
    for (int position = 2; position <= 20; ++position) {
      EXPECT_LE(table[position - 1].mass, table[position].mass) << "at " << position;
    }
  }
}

TEST(SortByMassTest, MovesWholeEntries) {
  AminoAcidTable table = tableOf({{"Heavier", 150}, {"Lighter", 120}});
  // Fields that the sort does not compare get values of their own, to show that they travel with
  // the mass and the name.
  table[2].carbon = 7;
  table[2].sulfur = -3;
  sortByMass(table);
  EXPECT_EQ(table[1].name.view(), "Lighter");
  EXPECT_EQ(table[1].code, 'B');
  EXPECT_EQ(table[1].carbon, 7);
  EXPECT_EQ(table[1].sulfur, -3);
  EXPECT_EQ(table[2].code, 'A');
}

TEST(SortByMassTest, TheSortedTableIsWhatTheSumFormulaSees) {
  AminoAcidTable table = tableOf({{"Heavier M", 150}, {"Lighter M", 120}});
  // The filler at position 13 has the code M as well, but at 1013 it stays behind both.
  table[2].code = table[1].code = 'M';
  table[1].carbon = 9;
  table[2].carbon = 3;
  sortByMass(table);
  const std::optional<Formula> formula = sumFormula(table, sequenceOf("M"));
  ASSERT_TRUE(formula.has_value());
  // The 3 belongs to the entry weighing 120, which stood second before the sort: the first M in
  // the table's order decides.
  EXPECT_EQ(formula->carbon, 3);
}

class ReportMassOrderTest : public FrameFixture {
 protected:
  // The sinks must be open before a section writes, so the fixture opens them ahead of each test's
  // body.
  ReportMassOrderTest() { openSinks(); }

  int report(const AminoAcidTable& table) {
    return exitCodeOf([&] { reportMassOrder(frame, table); });
  }
};

TEST_F(ReportMassOrderTest, ListsTheTableInItsOrderBetweenTitleAndEmptyLineOnBothSinks) {
  // The section lists; it does not sort.
  const AminoAcidTable table = tableOf({{"B", 89}, {"A", 75}});
  ASSERT_EQ(report(table), -1);
  std::string expected = "3. feladat\r\nB 89\r\nA 75\r\n";
  for (int position = 3; position <= 20; ++position) {
    expected += "Heavy" + std::to_string(position) + " " + std::to_string(1000 + position) + "\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(fake.console.screen, expected);
  EXPECT_EQ(closedResultFile(), expected);
  // Every screen line is a pass of its own.
  EXPECT_EQ(fake.console.passes.size(), 22u);
}

TEST_F(ReportMassOrderTest, NegativeMassesAndOddNamesAreWrittenWhole) {
  // 255 is the longest name that the length byte can hold.
  const std::string longName(255, 'n');
  ASSERT_EQ(report(tableOf({{"Minus", -32764}, {"", 3}, {longName, 5}})), -1);
  // An empty name still gets its blank, hence the line " 3". Only the start of the screen is
  // compared, as the fillers' lines follow.
  const std::string expected = "3. feladat\r\nMinus -32764\r\n 3\r\n" + longName + " 5\r\n";
  EXPECT_EQ(fake.console.screen.substr(0, expected.size()), expected);
}

TEST_F(ReportMassOrderTest, AFullDiskStopsAtTheLineThatFilledTheBlock) {
  // With no room on the disk the failure shows only once a block of 128 bytes is full: eight lines
  // bring the file to 12 + 8 * 13 = 116 bytes, the ninth to 129.
  fake.files.writeCapacity = 0;
  // The title's 12 bytes and 13 for each "HeavyN 100N" line: byte 128 falls in the ninth.
  EXPECT_EQ(report(tableOf({})), kDiskWriteError);
  const std::string& screen = fake.console.screen;
  // Each line goes to the screen before the result file, so the ninth is still seen although its
  // copy in the file caused the stop.
  EXPECT_NE(screen.find("Heavy9 1009\r\n"), std::string::npos);
  EXPECT_EQ(screen.find("Heavy10"), std::string::npos);
  EXPECT_TRUE(stoppedWith(fake, kDiskWriteError));
}

}  // namespace
