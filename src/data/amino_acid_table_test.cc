/*
 * Checks how the table is loaded from its file and how the masses are computed. Most load tests
 * start from twenty well-formed entries, change a line or two, join them into a file and run the
 * loader on it; the expected fields then show which line each one was read from. Entries in the
 * vector count from 0 and table positions from 1, so entries[3] is checked at table[4].
 */
#include "data/amino_acid_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform_assertions.h"
#include "support/frame_fixture.h"

namespace {

/// One entry's seven lines as they stand in the file.
struct EntryLines {
  std::string name, code, carbon, hydrogen, oxygen, nitrogen, sulfur;
};

// Every line gets the line end, the last one too.
std::string fileOf(const std::vector<EntryLines>& entries, const std::string& lineEnd = "\r\n") {
  std::string file;
  for (const EntryLines& e : entries) {
    for (const std::string* line :
         {&e.name, &e.code, &e.carbon, &e.hydrogen, &e.oxygen, &e.nitrogen, &e.sulfur}) {
      file += *line + lineEnd;
    }
  }
  return file;
}

/// Twenty well-formed entries; entry i has the code 'A' + i and i + 1 carbon atoms.
std::vector<EntryLines> twentyEntries() {
  std::vector<EntryLines> entries;
  entries.reserve(20);
  for (int i = 0; i < 20; ++i) {
    entries.push_back({"Name " + std::to_string(i + 1), std::string(1, static_cast<char>('A' + i)),
                       std::to_string(i + 1), "5", "2", "1", "0"});
  }
  return entries;
}

class AminoAcidTableTest : public FrameFixture {
 protected:
  /// Loads "aminosav.txt" holding `contents`; the exit code if the load stopped, else -1.
  int load(const std::string& contents) {
    addFile("aminosav.txt", contents);
    return exitCodeOf([&] { loadAminoAcidTable(frame, table); });
  }

  AminoAcidTable table{};
};

TEST_F(AminoAcidTableTest, AWellFormedFileFillsEveryEntryInOrder) {
  std::vector<EntryLines> entries = twentyEntries();
  // The byte above 127 must come through unchanged, as names are kept as raw bytes.
  entries[19] = {"Triptof\xA0n", "W", "11", "12", "2", "2", "0"};
  ASSERT_EQ(load(fileOf(entries)), -1);
  for (int position = 1; position <= 19; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(table[position].name.view(), "Name " + std::to_string(position));
    EXPECT_EQ(table[position].code, 'A' + position - 1);
    EXPECT_EQ(table[position].carbon, position);
    EXPECT_EQ(table[position].hydrogen, 5);
    EXPECT_EQ(table[position].oxygen, 2);
    EXPECT_EQ(table[position].nitrogen, 1);
    EXPECT_EQ(table[position].sulfur, 0);
  }
  EXPECT_EQ(table[20].name.view(), "Triptof\xA0n");
  EXPECT_EQ(table[20].code, 'W');
  EXPECT_EQ(table[20].carbon, 11);
  EXPECT_EQ(table[20].hydrogen, 12);
  // The loader has closed the file.
  EXPECT_EQ(fake.files.openCount(), 0);
}

TEST_F(AminoAcidTableTest, CountLinesStoreTheLow16BitsOfTheirNumber) {
  // A blank or a tab ends the number and the rest of the line is ignored. Only the low 16 bits are
  // kept: 65548 = 65536 + 12 gives 12, 32768 gives -32768, and -2147483648 has 16 zero bits at its
  // end and gives 0.
  const std::pair<std::string, std::int16_t> cases[] = {
      {"12", 12},        {"+12", 12},        {"0012", 12},      {"12 atoms", 12},
      {"12\tC", 12},     {"-0012", -12},     {"65548", 12},     {"65535", -1},
      {"32768", -32768}, {"2147483647", -1}, {"$FFFFFFFF", -1}, {"-2147483648", 0},
  };
  for (const auto& [line, stored] : cases) {
    SCOPED_TRACE(line);
    // Each case starts from an empty table and a new frame, so nothing is left over from the case
    // before.
    table = AminoAcidTable{};
    freshFrame();
    std::vector<EntryLines> entries = twentyEntries();
    entries[3].hydrogen = line;
    ASSERT_EQ(load(fileOf(entries)), -1);
    EXPECT_EQ(table[4].hydrogen, stored);
    // The next field still has its own value, so the whole count line was passed over.
    EXPECT_EQ(table[4].oxygen, 2);
  }
}

TEST_F(AminoAcidTableTest, ACountThatIsNoNumberStopsTheLoadWith106) {
  std::vector<EntryLines> entries = twentyEntries();
  // Unlike "12 atoms", the letter follows the digits with no blank between, which makes the number
  // invalid. Fields read before it keep their values, and the entries after it are never reached.
  entries[2].oxygen = "12x";
  EXPECT_EQ(load(fileOf(entries)), kInvalidNumericFormat);
  EXPECT_TRUE(stoppedWith(fake, kInvalidNumericFormat));
  EXPECT_EQ(table[3].hydrogen, 5);
  EXPECT_EQ(table[3].oxygen, 0);
  EXPECT_EQ(table[4].name.view(), "");
}

TEST_F(AminoAcidTableTest, AMissingFileStopsWith2) {
  // No file is added here, so the open itself fails.
  EXPECT_EQ(exitCodeOf([&] { loadAminoAcidTable(frame, table); }), kFileNotFound);
  EXPECT_TRUE(stoppedWith(fake, kFileNotFound));
}

TEST_F(AminoAcidTableTest, AReadFailureStopsWithItsNumber) {
  fake.files.readError = kGeneralFailure;
  EXPECT_EQ(load(fileOf(twentyEntries())), kGeneralFailure);
}

TEST_F(AminoAcidTableTest, AFileOf70LinesLeavesTheLastTenEntriesEmpty) {
  std::vector<EntryLines> entries = twentyEntries();
  // Ten entries of seven lines are 70 lines. Past the end of the text a name reads as empty, a
  // code as Ctrl-Z and a count as 0, none of them an error, so the load still returns.
  entries.resize(10);
  ASSERT_EQ(load(fileOf(entries)), -1);
  EXPECT_EQ(table[10].name.view(), "Name 10");
  EXPECT_EQ(table[10].carbon, 10);
  for (int position = 11; position <= 20; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(table[position].name.view(), "");
    EXPECT_EQ(table[position].code, kControlZ);
    EXPECT_EQ(table[position].carbon, 0);
    EXPECT_EQ(table[position].sulfur, 0);
  }
}

TEST_F(AminoAcidTableTest, LinesEndedByCarriageReturnAloneReadTheSame) {
  ASSERT_EQ(load(fileOf(twentyEntries(), "\r")), -1);
  EXPECT_EQ(table[20].name.view(), "Name 20");
  EXPECT_EQ(table[20].code, 'T');
  EXPECT_EQ(table[20].carbon, 20);
}

TEST_F(AminoAcidTableTest, AFileWithLineFeedsAloneIsOneLongLine) {
  ASSERT_EQ(load(fileOf(twentyEntries(), "\n")), -1);
  const std::string file = fileOf(twentyEntries(), "\n");
  // Only a CR ends a line. The first name takes 255 bytes, the skip after it runs to the end of
  // the file, and each later field, from the first code on, is read at the end.
  EXPECT_EQ(table[1].name.view(), file.substr(0, 255));
  for (int position = 1; position <= 20; ++position) {
    EXPECT_EQ(table[position].code, kControlZ);
    EXPECT_EQ(table[position].carbon, 0);
  }
}

TEST_F(AminoAcidTableTest, BlankLinesBeforeACountArePassedOver) {
  std::vector<EntryLines> entries = twentyEntries();
  // Three blank lines come before the 7: an empty one, one of spaces and one with a tab. Reading a
  // number skips them all, so the fields after it stay in step.
  entries[0].carbon = "\r\n   \r\n\t\r\n7";
  ASSERT_EQ(load(fileOf(entries)), -1);
  EXPECT_EQ(table[1].carbon, 7);
  EXPECT_EQ(table[1].hydrogen, 5);
  EXPECT_EQ(table[20].name.view(), "Name 20");
  EXPECT_EQ(table[20].sulfur, 0);
}

TEST_F(AminoAcidTableTest, AnEmptyCodeLineShiftsTheFieldsThatFollow) {
  std::vector<EntryLines> entries = twentyEntries();
  // The code takes the CR of the empty line, and the skip then passes over the carbon line "3".
  // Carbon therefore gets the 4 meant for hydrogen, and so on, until sulfur meets "Name 2" and the
  // load stops with 106. The five counts differ so that the shift can be seen.
  entries[0].code = "";
  entries[0].carbon = "3";
  entries[0].hydrogen = "4";
  entries[0].oxygen = "5";
  entries[0].nitrogen = "6";
  entries[0].sulfur = "7";
  // The shift runs on until a name line is read as a count.
  EXPECT_EQ(load(fileOf(entries)), kInvalidNumericFormat);
  EXPECT_EQ(table[1].code, kCarriageReturn);
  EXPECT_EQ(table[1].carbon, 4);
  EXPECT_EQ(table[1].hydrogen, 5);
  EXPECT_EQ(table[1].oxygen, 6);
  EXPECT_EQ(table[1].nitrogen, 7);
}

TEST_F(AminoAcidTableTest, OddButHarmlessLines) {
  std::vector<EntryLines> entries = twentyEntries();
  // Only 255 of the 300 bytes fit; the skip drops the others, so the code line is still read as
  // the code.
  entries[0].name = std::string(300, 'n');
  // An empty name does no harm, unlike an empty code: reading text stops in front of the CR and
  // leaves it for the skip.
  entries[1].name = "";
  entries[2].code = "XYZ";
  entries[3].code = " Q";
  // The load ends after 140 lines, so the invalid number further on is never read.
  std::string file = fileOf(entries) + "line 141\r\n12x\r\n";
  ASSERT_EQ(load(file), -1);
  EXPECT_EQ(table[1].name.view(), std::string(255, 'n'));
  EXPECT_EQ(table[1].code, 'A');
  EXPECT_EQ(table[2].name.view(), "");
  EXPECT_EQ(table[3].code, 'X');
  EXPECT_EQ(table[4].code, ' ');
}

TEST_F(AminoAcidTableTest, AControlZOpeningANameLineBecomesTheCode) {
  std::vector<EntryLines> entries = twentyEntries();
  // From the code line on, every field is read from the line after its own.
  entries[19] = {"\x1A", "20", "5", "2", "1", "0", "never read"};
  ASSERT_EQ(load(fileOf(entries)), -1);
  EXPECT_EQ(table[20].name.view(), "");
  EXPECT_EQ(table[20].code, kControlZ);
  EXPECT_EQ(table[20].carbon, 20);
  EXPECT_EQ(table[20].hydrogen, 5);
  EXPECT_EQ(table[20].sulfur, 0);
}

TEST_F(AminoAcidTableTest, TheLastLineMayLackItsLineEndOrHaveAControlZAfterIt) {
  std::string file = fileOf(twentyEntries());
  // Cuts off the final CR LF.
  file.resize(file.size() - 2);
  ASSERT_EQ(load(file), -1);
  EXPECT_EQ(table[20].sulfur, 0);
  EXPECT_EQ(table[20].nitrogen, 1);

  table = AminoAcidTable{};
  freshFrame();
  std::vector<EntryLines> entries = twentyEntries();
  // A count read at the end of the text is 0, so a 3 here proves that the last line was read.
  entries[19].sulfur = "3";
  ASSERT_EQ(load(fileOf(entries) + "\x1A"), -1);
  EXPECT_EQ(table[20].sulfur, 3);
}

TEST(ComputeMassesTest, WeighsTheAtomsIn16BitArithmetic) {
  AminoAcidTable table{};
  // 12 * 2 + 5 + 16 * 2 + 14 = 75 for the first entry; the second adds 32 for its sulfur: 36 + 7 +
  // 32 + 14 + 32 = 121.
  table[1] = {{}, 'G', 2, 5, 2, 1, 0, 0};
  table[2] = {{}, 'C', 3, 7, 2, 1, 1, 0};
  // 12 * 2731 = 32772 = 2^15 + 4, stored as -(2^15 - 4).
  table[3] = {{}, 'X', 2731, 0, 0, 0, 0, 0};
  table[4] = {{}, 'Y', -1, 0, 0, 0, 0, 0};
  // 32 * 2048 = 65536 = 2^16, which wraps to 0.
  table[5] = {{}, 'Z', 0, 0, 0, 0, 2048, 0};
  computeMasses(table);
  EXPECT_EQ(table[1].mass, 75);
  EXPECT_EQ(table[2].mass, 121);
  EXPECT_EQ(table[3].mass, -32764);
  EXPECT_EQ(table[4].mass, -12);
  EXPECT_EQ(table[5].mass, 0);
  EXPECT_EQ(table[6].mass, 0);
}

}  // namespace
