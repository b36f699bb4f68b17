// Input files of random bytes, a mebibyte of them: whatever the files hold, the program ends by
// itself and soon, with its report or the report of one of its errors, never by a signal, and
// gives the terminal back as it found it. Each seed draws the same bytes every time, so that a
// failing run can be repeated.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <termios.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/error_report.h"
#include "support/protein_letters.h"
#include "support/sample_files.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

using std::chrono::milliseconds;

/// The size of a file of random bytes.
constexpr std::size_t kRandomFileSize = std::size_t{1} << 20;

/// The seeds of std::mt19937, one run each.
constexpr std::array<std::uint32_t, 6> kSeeds = {1, 2, 3, 4, 5, 6};

/// The seeds that also run on a terminal.
constexpr std::array<std::uint32_t, 2> kTerminalSeeds = {1, 2};

/// The error numbers that the program stops with; any other exit code but 0 is a fault.
constexpr std::array<int, 11> kErrorNumbers = {2, 3, 4, 5, 6, 101, 106, 150, 152, 162, 201};

/// The most letters that the protein file may hold.
constexpr std::size_t kLongestSequence = 1000;

/// The result file is written in blocks of this many bytes.
constexpr std::size_t kResultBlock = 128;

constexpr char kControlZ = '\x1A';

/// A number below limit. Taken straight from the generator's output, which the language fixes,
/// and not through a distribution, which each standard library implements its own way: a seed
/// draws the same files with every compiler.
std::size_t randomBelow(std::mt19937& generator, std::size_t limit) {
  return generator() % limit;
}

/// count bytes, each drawn from alphabet.
std::string randomBytes(std::mt19937& generator, std::size_t count, std::string_view alphabet) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = alphabet[randomBelow(generator, alphabet.size())];
  }
  return bytes;
}

/// Every byte value but those in leftOut.
std::string everyByteBut(std::string_view leftOut = {}) {
  std::string bytes;
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (leftOut.find(byte) == std::string_view::npos) {
      bytes += byte;
    }
  }
  return bytes;
}

/// The sample table's 20 one-letter codes.
std::string sampleCodes() {
  std::string codes;
  const std::vector<std::string> lines = sampleTableLines();
  for (std::size_t line = 1; line < lines.size(); line += 7) {
    codes += lines[line].at(0);
  }
  return codes;
}

/// The files of one run, and what they tell of its report.
struct RandomFiles {
  std::string table;     ///< aminosav.txt
  std::string sequence;  ///< bsa.txt
  /// The section "3. feladat" of the table, when it is the sample table or differs from it only
  /// in names; none for a table of random bytes.
  std::optional<std::string> listing;
};

/// The sample table with its 20 names replaced by random bytes, 0 to 255 of them, none a CR
/// or a Ctrl-Z, which would end the name; its listing lists the new names in the same order,
/// since the atom counts are the same.
RandomFiles randomlyNamedTable(std::mt19937& generator) {
  const std::string nameBytes = everyByteBut(std::string{'\r', kControlZ});
  std::vector<std::string> lines = sampleTableLines();
  std::map<std::string, std::string> newNames;
  RandomFiles files;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (line % 7 == 0) {
      std::string name = randomBytes(generator, randomBelow(generator, 256), nameBytes);
      newNames[lines[line]] = name;
      lines[line] = name;
    }
    files.table += lines[line] + "\r\n";
  }
  // Each listing line is a name, a blank and the mass.
  files.listing.emplace();
  for (std::string line : splitLines(sampleMassListing())) {
    const std::size_t blank = line.rfind(' ');
    if (blank != std::string::npos) {
      const auto renamed = newNames.find(line.substr(0, blank));
      if (renamed != newNames.end()) {
        line = renamed->second + line.substr(blank);
      }
    }
    *files.listing += line + "\r\n";
  }
  files.sequence = readSampleFile("bsa.txt");
  return files;
}

struct RandomCase {
  std::string name;                                ///< the test's name
  std::function<RandomFiles(std::mt19937&)> draw;  ///< the files of a run
};

std::vector<RandomCase> randomCases() {
  const auto randomFile = [](std::mt19937& generator) {
    return randomBytes(generator, kRandomFileSize, everyByteBut());
  };
  // Letters of the table and line ends only: without a Ctrl-Z the file holds far more than 1000
  // lines; with one, the text ends soon, mostly after a few letters.
  const auto codeLetters = [](const std::string& more) {
    return [more](std::mt19937& generator) {
      return RandomFiles{readSampleFile("aminosav.txt"),
                         randomBytes(generator, kRandomFileSize, sampleCodes() + "\r\n" + more),
                         sampleMassListing()};
    };
  };
  return {
      {"RandomTable",
       [=](std::mt19937& generator) {
         return RandomFiles{randomFile(generator), readSampleFile("bsa.txt"), std::nullopt};
       }},
      {"RandomSequence",
       [=](std::mt19937& generator) {
         return RandomFiles{readSampleFile("aminosav.txt"), randomFile(generator),
                            sampleMassListing()};
       }},
      {"RandomTableAndSequence",
       [=](std::mt19937& generator) {
         std::string table = randomFile(generator);
         return RandomFiles{std::move(table), randomFile(generator), std::nullopt};
       }},
      {"CodeLettersAndLineEnds", codeLetters("")},
      {"CodeLettersLineEndsAndControlZ", codeLetters(std::string{kControlZ})},
      {"RandomNames", randomlyNamedTable},
      // A table of digits, blanks and line ends: its counts are mostly numbers that it may hold,
      // so that it is read to its end, with random names, codes and masses. A sequence of the
      // same bytes, 0 to 64 of them, so that its letters are often all codes of the table and
      // the report is complete.
      {"DigitsBlanksAndLineEnds",
       [](std::mt19937& generator) {
         const std::string alphabet = "0123456789      \r\n\r\n\r\n";
         std::string table = randomBytes(generator, kRandomFileSize, alphabet);
         std::string sequence = randomBytes(generator, randomBelow(generator, 65), alphabet);
         return RandomFiles{std::move(table), std::move(sequence), std::nullopt};
       }},
  };
}

/// What the files tell of a run, when its table is known.
struct KnownOutcome {
  int errorNumber;  ///< 0 for a complete report
  /// Code page 852 bytes: all that a stop shows before its error report, or a complete report
  /// up to the title "5. feladat".
  std::string screen;
  std::string resultFile;  ///< eredmeny.txt
};

std::optional<KnownOutcome> knownOutcome(const RandomFiles& files) {
  if (!files.listing) {
    return std::nullopt;
  }
  const std::string throughTitle = *files.listing + crLfLines({"4. feladat"});
  const std::string letters = proteinFileLetters(files.sequence);
  if (letters.size() > kLongestSequence ||
      letters.find_first_not_of(sampleCodes()) != std::string::npos) {
    return KnownOutcome{201, throughTitle, fullBlocks(throughTitle)};
  }
  const std::string formula = formulaLine(letters);
  return KnownOutcome{0, throughTitle + crLfLines({formula, "", "5. feladat"}),
                      *files.listing + crLfLines({"4. feladat", formula})};
}

/// The result lines of "5. feladat" and "6. feladat" on the screen, whatever their numbers.
const std::regex& resultLinesPattern() {
  static const std::regex pattern = [] {
    const std::string anyNumber = "999999";
    const std::string text = screenText(
        crLfLines({fragmentLine(999999, 999999, 999999), "", "6. feladat", cysteineLine(999999)}));
    std::string patternText;
    for (std::size_t at = 0; at < text.size();) {
      if (text.compare(at, anyNumber.size(), anyNumber) == 0) {
        patternText += "[0-9]+";
        at += anyNumber.size();
        continue;
      }
      if (std::string_view("\\^$.|?*+()[]{}").find(text[at]) != std::string_view::npos) {
        patternText += '\\';
      }
      patternText += text[at++];
    }
    return std::regex(patternText);
  }();
  return pattern;
}

/// Ended by itself, by an exit with 0 or with one of the error numbers.
::testing::AssertionResult endedByItself(const ProgramEnd& end) {
  if (!end.ended) {
    return ::testing::AssertionFailure() << "hangs: " << end.describe();
  }
  if (!end.exited) {
    return ::testing::AssertionFailure() << "crashed or was stopped: " << end.describe();
  }
  if (end.exitCode != 0 &&
      std::find(kErrorNumbers.begin(), kErrorNumbers.end(), end.exitCode) == kErrorNumbers.end()) {
    return ::testing::AssertionFailure() << "an exit code of no error: " << end.describe();
  }
  return ::testing::AssertionSuccess();
}

/// Standard output ends with exactly one error report, a line of its own, of errorNumber.
::testing::AssertionResult endsWithErrorReport(std::string_view output, int errorNumber) {
  const std::size_t at = output.rfind(kErrorReportStart);
  if (at == std::string_view::npos) {
    return ::testing::AssertionFailure()
           << "no error report in \"" << visibleBytes(output.substr(0, 500)) << "\"";
  }
  if (output.substr(0, at).find(kErrorReportStart) != std::string_view::npos) {
    return ::testing::AssertionFailure() << "more than one error report";
  }
  if (at != 0 && output.substr(at - std::min<std::size_t>(at, 2), 2) != "\r\n") {
    return ::testing::AssertionFailure() << "the error report does not start a line";
  }
  return isErrorReport(output.substr(at), errorNumber);
}

/// Standard output of a complete report ends with the result lines of "5. feladat" and
/// "6. feladat".
::testing::AssertionResult endsWithResultLines(std::string_view output) {
  const std::string title = crLfLines({"5. feladat"});
  const std::size_t at = output.rfind(title);
  if (at == std::string_view::npos) {
    return ::testing::AssertionFailure() << "no title \"5. feladat\"";
  }
  const std::string after(output.substr(at + title.size()));
  if (!std::regex_match(after, resultLinesPattern())) {
    return ::testing::AssertionFailure()
           << "not the result lines of a complete report: \"" << visibleBytes(after) << "\"";
  }
  return ::testing::AssertionSuccess();
}

/// The bytes at the start of text, or where it differs from them.
::testing::AssertionResult startsWith(std::string_view what, std::string_view text,
                                      std::string_view start) {
  const std::string_view head = text.substr(0, std::min(text.size(), start.size()));
  if (head == start) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << ": " << firstDifference(head, start);
}

void writeFiles(const TestDirectory& directory, const RandomFiles& files) {
  directory.writeFile("aminosav.txt", files.table);
  directory.writeFile("bsa.txt", files.sequence);
}

class RandomInputTest : public ::testing::TestWithParam<std::tuple<RandomCase, std::uint32_t>> {};

TEST_P(RandomInputTest, EndsWithTheReportOrAnErrorReport) {
  const auto& [randomCase, seed] = GetParam();
  std::mt19937 generator(seed);
  const RandomFiles files = randomCase.draw(generator);
  TestDirectory directory;
  writeFiles(directory, files);

  const PipeRun run = runWithoutTerminal(directory.path(), "\n");

  ASSERT_TRUE(endedByItself(run.end));
  EXPECT_EQ(visibleBytes(run.errorOutput), "");
  const int exitCode = run.end.exitCode;
  if (exitCode != 0) {
    EXPECT_TRUE(endsWithErrorReport(run.output, exitCode));
  } else {
    EXPECT_TRUE(endsWithResultLines(run.output));
  }
  // The result file holds the screen's first lines, and after a stop only whole blocks.
  ASSERT_TRUE(directory.exists("eredmeny.txt"));
  const std::string keptFile = directory.readFile("eredmeny.txt");
  EXPECT_TRUE(
      startsWith("standard output against the result file", run.output, screenText(keptFile)));
  if (exitCode != 0) {
    EXPECT_EQ(keptFile.size() % kResultBlock, 0u) << keptFile.size() << " bytes";
  }

  const std::optional<KnownOutcome> known = knownOutcome(files);
  if (!known) {
    return;
  }
  EXPECT_EQ(exitCode, known->errorNumber);
  const std::string screen = screenText(known->screen);
  ASSERT_TRUE(startsWith("standard output", run.output, screen));
  const std::string after = run.output.substr(screen.size());
  if (known->errorNumber == 0) {
    EXPECT_TRUE(std::regex_match(after, resultLinesPattern())) << visibleBytes(after);
  } else {
    EXPECT_TRUE(isErrorReport(after, known->errorNumber));
  }
  EXPECT_EQ(visibleBytes(keptFile), visibleBytes(known->resultFile));
}

std::string caseName(const RandomCase& randomCase, std::uint32_t seed) {
  return randomCase.name + "_Seed" + std::to_string(seed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTest,
                         ::testing::Combine(::testing::ValuesIn(randomCases()),
                                            ::testing::ValuesIn(kSeeds)),
                         [](const ::testing::TestParamInfo<RandomInputTest::ParamType>& info) {
                           return caseName(std::get<0>(info.param), std::get<1>(info.param));
                         });

/// The control bytes in what the terminal received, but for the ones that only move the
/// cursor or ring (BEL, BS, LF, CR) and the ESC of the program's own sequences: the input
/// files' control bytes reach the terminal as glyphs.
std::string rawControlBytes(std::string_view shown) {
  std::string found;
  for (char byte : shown) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 && std::string_view("\a\b\n\r\x1B").find(byte) == std::string_view::npos) {
      found += byte;
    }
  }
  return found;
}

class RandomInputTerminalTest
    : public ::testing::TestWithParam<std::tuple<RandomCase, std::uint32_t>> {};

TEST_P(RandomInputTerminalTest, EndsAndGivesTheTerminalBack) {
  const auto& [randomCase, seed] = GetParam();
  std::mt19937 generator(seed);
  const RandomFiles files = randomCase.draw(generator);
  TestDirectory directory;
  writeFiles(directory, files);
  TerminalSession session(directory.path());

  // A complete report ends with the result line of "6. feladat", and Enter ends its wait; a
  // stop has ended the program before.
  const bool reported = session.waitForScreen(screenText(" darab Cisztein van."));
  if (reported) {
    session.type("\r");
  }
  const ProgramEnd& end = session.waitForEnd(reported ? kStepTimeout : milliseconds(500));

  ASSERT_TRUE(endedByItself(end));
  const std::optional<KnownOutcome> known = knownOutcome(files);
  if (known) {
    EXPECT_EQ(end.exitCode, known->errorNumber);
  }
  EXPECT_TRUE(sameModes(session.modesAfter(), session.modesBefore()));
  EXPECT_EQ(visibleBytes(rawControlBytes(session.screen())), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputTerminalTest,
                         ::testing::Combine(::testing::ValuesIn(randomCases()),
                                            ::testing::ValuesIn(kTerminalSeeds)),
                         [](const ::testing::TestParamInfo<RandomInputTest::ParamType>& info) {
                           return caseName(std::get<0>(info.param), std::get<1>(info.param));
                         });

}  // namespace
