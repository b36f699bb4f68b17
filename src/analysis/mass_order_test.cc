#include "analysis/mass_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/protein_sequence.h"
#include "support/frame_fixture.h"

namespace {

class MassOrderTest : public FrameFixture {
 protected:
  MassOrderTest() { openSinks(); }

  /// Sets the 20 entries from (name, mass) pairs; the rest weigh 1000 + position.
  void setTable(const std::vector<std::pair<std::string, std::int16_t>>& entries) {
    for (int position = 1; position <= 20; ++position) {
      AminoAcid& entry = table[position];
      std::string name = "Heavy" + std::to_string(position);
      entry.mass = static_cast<std::int16_t>(1000 + position);
      if (position <= static_cast<int>(entries.size())) {
        name = entries[position - 1].first;
        entry.mass = entries[position - 1].second;
      }
      entry.name.length = static_cast<std::uint8_t>(name.size());
      std::copy(name.begin(), name.end(), entry.name.bytes);
      entry.code = static_cast<unsigned char>('A' + position - 1);
    }
  }

  /// The listing's names, in the order listed.
  std::vector<std::string> namesInTable() const {
    std::vector<std::string> names;
    for (const AminoAcid& entry : table.items) {
      names.emplace_back(entry.name.view());
    }
    return names;
  }

  int report() {
    return exitCodeOf([&] { reportMassOrder(frame, table); });
  }

  AminoAcidTable table{};
};

TEST_F(MassOrderTest, ListsTwentyLinesBetweenTitleAndEmptyLineOnBothSinks) {
  setTable({{"B", 89}, {"A", 75}});
  ASSERT_EQ(report(), -1);
  std::string expected = "3. feladat\r\nA 75\r\nB 89\r\n";
  for (int position = 3; position <= 20; ++position) {
    expected += "Heavy" + std::to_string(position) + " " + std::to_string(1000 + position) + "\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(fake.console.screen, expected);
  EXPECT_EQ(closedResultFile(), expected);
  // Every screen line is a pass of its own.
  EXPECT_EQ(fake.console.passes.size(), 22u);
}

TEST_F(MassOrderTest, AnExchangeCarriesAnEntryPastAnotherOfEqualMass) {
  setTable({{"X", 131}, {"Y", 131}, {"Z", 75}});
  ASSERT_EQ(report(), -1);
  const std::string expected = "3. feladat\r\nZ 75\r\nY 131\r\nX 131\r\n";
  EXPECT_EQ(fake.console.screen.substr(0, expected.size()), expected);
}

TEST_F(MassOrderTest, AnOrderedTableKeepsItsOrderEqualMassesIncluded) {
  std::vector<std::pair<std::string, std::int16_t>> entries;
  std::vector<std::string> expected;
  entries.reserve(20);
  expected.reserve(20);
  for (int i = 0; i < 20; ++i) {
    expected.push_back(std::string("Entry ") + std::to_string(i));
    entries.emplace_back(expected.back(), 100);
  }
  setTable(entries);
  ASSERT_EQ(report(), -1);
  EXPECT_EQ(namesInTable(), expected);
}

TEST_F(MassOrderTest, NegativeMassesComeFirstAndOddNamesAreWrittenWhole) {
  const std::string longName(255, 'n');
  setTable({{"Zero", 0}, {longName, 5}, {"", 3}, {"Minus", -32764}});
  ASSERT_EQ(report(), -1);
  const std::string expected =
      "3. feladat\r\nMinus -32764\r\nZero 0\r\n 3\r\n" + longName + " 5\r\nHeavy5 1005\r\n";
  EXPECT_EQ(fake.console.screen.substr(0, expected.size()), expected);
}

TEST_F(MassOrderTest, TheSortedTableIsWhatLaterLookupsSee) {
  setTable({{"Heavier M", 150}, {"Lighter M", 120}});
  table[2].code = table[1].code = 'M';
  ASSERT_EQ(report(), -1);
  EXPECT_EQ(table[findAminoAcid(table, 'M')].name.view(), "Lighter M");
}

TEST_F(MassOrderTest, AFullDiskStopsAtTheLineThatFilledTheBlock) {
  setTable({});
  fake.files.writeCapacity = 0;
  // The title's 12 bytes and 13 for each "HeavyN 100N" line: byte 128 falls in the ninth.
  EXPECT_EQ(report(), kDiskWriteError);
  const std::string& screen = fake.console.screen;
  EXPECT_NE(screen.find("Heavy9 1009\r\n"), std::string::npos);
  EXPECT_EQ(screen.find("Heavy10"), std::string::npos);
  EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 101 at ");
}

}  // namespace
