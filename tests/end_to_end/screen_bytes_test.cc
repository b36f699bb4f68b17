// How the bytes of the program's texts reach the screen: code page 852 letters and the PC's
// glyphs for control bytes in the terminal's character set, never as raw control bytes, and
// the program's own line break after the rightmost column. The result file keeps the bytes.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

/// text with its first occurrence of from replaced by to; from must be there.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    throw std::logic_error("nothing to replace");
  }
  return text.replace(at, from.size(), to);
}

/// What a run shows and writes when amino acids of the sample table have other names.
struct RenamedReport {
  std::string screen;      ///< the report on the screen (code page 852)
  std::string resultFile;  ///< the result file
};

/// The sample report with Glicin and Alanin renamed; the listing line of Glicin on the screen
/// can be given apart, for a line that the screen breaks.
RenamedReport renamedReport(std::string_view glycineName, std::string_view alanineName,
                            std::string_view glycineScreenLine = {}) {
  const std::string report = sampleReport();
  const std::string glycineLine = std::string(glycineName) + " 75\r\n";
  const std::string alanineLine = std::string(alanineName) + " 89\r\n";
  const std::string screenGlycineLine =
      glycineScreenLine.empty() ? glycineLine : std::string(glycineScreenLine);
  return {
      replaced(replaced(report, "Glicin 75\r\n", screenGlycineLine), "Alanin 89\r\n", alanineLine),
      replaced(replaced(resultFile(kSampleFormula), "Glicin 75\r\n", glycineLine), "Alanin 89\r\n",
               alanineLine)};
}

/// A directory with the sample files, Glicin and Alanin renamed.
void writeRenamedTable(const TestDirectory& directory, std::string_view glycineName,
                       std::string_view alanineName) {
  directory.writeFile("aminosav.txt",
                      sampleTableWithNames({{"Glicin", glycineName}, {"Alanin", alanineName}}));
  directory.copySample("bsa.txt");
}

/// What the run showed after the clearing of the screen.
std::string afterClear(const WholeRun& run, Terminal terminal) {
  const bool cleared = run.screen.compare(0, kClearScreen.size(), kClearScreen) == 0;
  return terminal != Terminal::none && cleared ? run.screen.substr(kClearScreen.size())
                                               : run.screen;
}

struct ControlByteCase {
  std::string name;  ///< the test's name
  char byte;         ///< the control byte in a name
  char32_t glyph;    ///< the character that the screen shows for it
};

class ControlByteTest : public ::testing::TestWithParam<std::tuple<ControlByteCase, Terminal>> {};

TEST_P(ControlByteTest, ShowsTheGlyphAndNeverTheRawByte) {
  const auto& [control, terminal] = GetParam();
  const std::string name = std::string("Gli") + control.byte + "cin";
  TestDirectory directory;
  writeRenamedTable(directory, name, "Alanin");
  const RenamedReport expected = renamedReport(name, "Alanin");

  const WholeRun run = runToEnd(directory, terminal, expected.screen, 0);

  EXPECT_TRUE(showedReport(run, terminal, expected.screen, 0));
  const std::string shown = afterClear(run, terminal);
  EXPECT_NE(shown.find("Gli" + utf8(control.glyph) + "cin 75\r\n"), std::string::npos)
      << visibleBytes(shown);
  EXPECT_EQ(shown.find(control.byte), std::string::npos) << visibleBytes(shown);
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")), visibleBytes(expected.resultFile));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ControlByteTest,
    ::testing::Combine(::testing::Values(ControlByteCase{"Escape", '\x1B', U'\u2190'},
                                         ControlByteCase{"StartOfHeading", '\x01', U'\u263A'},
                                         ControlByteCase{"Tab", '\x09', U'\u25CB'},
                                         ControlByteCase{"Delete", '\x7F', U'\u2302'},
                                         ControlByteCase{"Zero", '\x00', U' '}),
                       ::testing::Values(Terminal::none, Terminal::pseudo)),
    [](const ::testing::TestParamInfo<ControlByteTest::ParamType>& info) {
      return std::get<0>(info.param).name + "_" + terminalName(std::get<1>(info.param));
    });

class UpperHalfTest : public ::testing::TestWithParam<Terminal> {};

// Every byte from 0x80 to 0xFF, in two names of 64 bytes that fit on a line.
TEST_P(UpperHalfTest, ShowsEveryCodePage852Character) {
  const Terminal terminal = GetParam();
  std::string firstHalf;
  std::string secondHalf;
  for (int byte = 0x80; byte < 0xC0; ++byte) {
    firstHalf += static_cast<char>(byte);
    secondHalf += static_cast<char>(byte + 0x40);
  }
  TestDirectory directory;
  writeRenamedTable(directory, firstHalf, secondHalf);
  const RenamedReport expected = renamedReport(firstHalf, secondHalf);

  const WholeRun run = runToEnd(directory, terminal, expected.screen, 0);

  EXPECT_TRUE(showedReport(run, terminal, expected.screen, 0));
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")), visibleBytes(expected.resultFile));
}

INSTANTIATE_TEST_SUITE_P(Terminals, UpperHalfTest,
                         ::testing::Values(Terminal::none, Terminal::pseudo),
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           return terminalName(info.param);
                         });

struct WidthCase {
  std::string name;        ///< the test's name
  std::string glycine;     ///< the name of Glicin, code page 852
  std::string screenLine;  ///< its listing line on the screen, line ends included
};

class LineWidthTest : public ::testing::TestWithParam<WidthCase> {};

// The listing line is the name, a blank and "75": a name of 77 characters fills all 80
// columns. Each character is one column, whatever its bytes in UTF-8.
TEST_P(LineWidthTest, BreaksAfterTheRightmostColumn) {
  const WidthCase& width = GetParam();
  TestDirectory directory;
  writeRenamedTable(directory, width.glycine, "Alanin");
  const RenamedReport expected = renamedReport(width.glycine, "Alanin", width.screenLine);

  const WholeRun run = runToEnd(directory, Terminal::outputRedirected, expected.screen, 0);

  EXPECT_TRUE(showedReport(run, Terminal::outputRedirected, expected.screen, 0));
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")), visibleBytes(expected.resultFile));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, LineWidthTest,
    ::testing::Values(
        WidthCase{"OneColumnShort", std::string(76, 'N'), std::string(76, 'N') + " 75\r\n"},
        WidthCase{"ExactlyFull", std::string(77, 'N'), std::string(77, 'N') + " 75\r\n\r\n"},
        WidthCase{"ExactlyFullWithAccentedLetter", std::string(76, 'N') + "\x82",
                  std::string(76, 'N') + "\x82 75\r\n\r\n"},
        WidthCase{"Longer", std::string(100, 'N'),
                  std::string(80, 'N') + "\r\n" + std::string(20, 'N') + " 75\r\n"}),
    CaseName());

}  // namespace
