#include "program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/fake_platform.h"

namespace {

std::string sampleFile(const char* name) {
  std::ifstream in(std::string(PROTEIN_REPORT_SOURCE_DIR "/examples/") + name, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : state(std::make_unique<ProgramState>()) {
    state->frame.platform = fake.platform();
    fake.files.files["aminosav.txt"] = sampleFile("aminosav.txt");
    fake.files.files["bsa.txt"] = sampleFile("bsa.txt");
    fake.console.keys = {keyOf(KeyKind::enter)};
  }

  int run() {
    return exitCodeOf([&] { runProgram(*state); });
  }

  FakePlatform fake;
  std::unique_ptr<ProgramState> state;
};

/// What the sample run writes to the result file: sections 3 and 4.
const std::string kSampleResult =
    "3. feladat\r\n"
    "Glicin 75\r\nAlanin 89\r\nSzerin 105\r\nProlin 115\r\nValin 117\r\nTreonin 119\r\n"
    "Cisztein 121\r\nIzoleucin 131\r\nLeucin 131\r\nAszparagin 132\r\nAszparaginsav 133\r\n"
    "Lizin 146\r\nGlutamin 146\r\nGlutaminsav 147\r\nMetionin 149\r\nHisztidin 155\r\n"
    "Fenilalanin 165\r\nArginin 174\r\nTirozin 181\r\nTriptof\xA0n 204\r\n"
    "\r\n"
    "4. feladat\r\n"
    "C 3071 H 4826 O 927 N 816 S 40\r\n";

TEST_F(ProgramTest, TheSampleRunWritesAllFourSectionsAndEndsWithZero) {
  ASSERT_FALSE(fake.files.files["bsa.txt"].empty()) << "examples/bsa.txt is missing";
  EXPECT_EQ(run(), 0);
  const std::string screenAfterSection4 =
      kSampleResult + "\r\n" +
      "5. feladat\r\nhossza: 46; kezdet helye: 287; v\x82g helye: 332\r\n\r\n"
      "6. feladat\r\nAz elso has\xA1t\xA0sig 12 darab Cisztein van.\r\n";
  EXPECT_EQ(fake.console.screen, screenAfterSection4 + "\r\n");
  EXPECT_EQ(fake.files.files["eredmeny.txt"], kSampleResult);
  EXPECT_EQ(fake.process.standardOutput, "");
  EXPECT_EQ(fake.files.openCount(), 0);
  EXPECT_TRUE(hasInOrder(fake.events, {"start", "clear", "create eredmeny.txt", "open aminosav.txt",
                                       "open bsa.txt", "restore", "exit 0"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.front(), "start");
  EXPECT_EQ(fake.events.back(), "exit 0");
}

TEST_F(ProgramTest, TheFilesAreOpenedInTheirFixedOrderAndEachClosed) {
  ASSERT_EQ(run(), 0);
  std::vector<std::string> opens;
  int closes = 0;
  for (const std::string& request : fake.files.requests) {
    if (request.rfind("open", 0) == 0 || request.rfind("create", 0) == 0) {
      opens.push_back(request);
    }
    closes += request == "close";
  }
  EXPECT_EQ(opens,
            (std::vector<std::string>{"create eredmeny.txt", "open aminosav.txt", "open bsa.txt"}));
  EXPECT_EQ(closes, 3);
}

TEST_F(ProgramTest, AMissingSequenceLeavesOnlyTheFullBlocksOfTheResultFile) {
  fake.files.files.erase("bsa.txt");
  EXPECT_EQ(run(), kFileNotFound);
  const std::string written = kSampleResult.substr(0, kSampleResult.find("C 3071"));
  EXPECT_EQ(fake.console.screen, written);
  EXPECT_EQ(fake.files.files["eredmeny.txt"], written.substr(0, written.size() / 128 * 128));
  // The rest, the title "4. feladat" included, was in the result file's buffer.
  const ReportSink& resultFile = state->frame.resultFile;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(resultFile.buffer), resultFile.count),
            written.substr(written.size() / 128 * 128));
  EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 002 at ");
  // The terminal is given back before the report is written.
  EXPECT_TRUE(hasInOrder(fake.events, {"open bsa.txt", "restore", "stdout", "exit 2"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 2");
}

/// A "bsa.txt" that cannot be summed, and what makes it so.
struct UnsummableCase {
  const char* what;      ///< the test's name
  std::string sequence;  ///< the file's bytes
};

void PrintTo(const UnsummableCase& unsummable, std::ostream* out) {
  *out << unsummable.what;
}

std::string thousandAndOneLetters() {
  std::string tooLong;
  for (int i = 0; i < 1001; ++i) {
    tooLong += "G\r\n";
  }
  return tooLong;
}

class UnsummableSequenceTest : public ProgramTest,
                               public ::testing::WithParamInterface<UnsummableCase> {};

TEST_P(UnsummableSequenceTest, StopsWith201AfterTheTitle) {
  const std::string upToTheTitle = kSampleResult.substr(0, kSampleResult.find("C 3071"));
  fake.files.files["bsa.txt"] = GetParam().sequence;
  EXPECT_EQ(run(), kValueOutOfRange);
  EXPECT_EQ(fake.console.screen, upToTheTitle);
  EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 201 at ");
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UnsummableSequenceTest,
    ::testing::Values(UnsummableCase{"LetterWithoutAnEntry", "M\r\nK\r\nm\r\nW\r\n"},
                      UnsummableCase{"EmptyLineWhoseLetterIsItsCarriageReturn", "M\r\n\r\nK\r\n"},
                      UnsummableCase{"ThousandAndFirstLetter", thousandAndOneLetters()}),
    [](const ::testing::TestParamInfo<UnsummableCase>& info) { return info.param.what; });

TEST_F(ProgramTest, AMissingTableStopsWithAClearedScreenAndAnEmptyResultFile) {
  fake.files.files.erase("aminosav.txt");
  fake.files.files["eredmeny.txt"] = "from the last run";
  EXPECT_EQ(run(), kFileNotFound);
  EXPECT_EQ(fake.console.clears, 1);
  EXPECT_EQ(fake.console.screen, "");
  EXPECT_EQ(fake.files.files["eredmeny.txt"], "");
  EXPECT_EQ(fake.process.standardOutput.substr(0, 21), "Runtime error 002 at ");
}

TEST_F(ProgramTest, TheBreakKeyDuringTheReportEndsWith255) {
  fake.console.breakAfterPasses = 3;
  EXPECT_EQ(run(), 255);
  EXPECT_EQ(fake.console.screen, "3. feladat\r\nGlicin 75\r\nAlanin 89\r\n^C\r\n");
  EXPECT_TRUE(hasInOrder(fake.events, {"show", "restore", "exit 255"}))
      << testing::PrintToString(fake.events);
  EXPECT_EQ(fake.events.back(), "exit 255");
  EXPECT_EQ(fake.process.standardOutput, "");
}

}  // namespace
