// How "bsa.txt" is read, seen in the whole report: where its letters end, its line ends, its
// limits, and the stops when it is missing or holds a letter that no amino acid has.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

struct ProteinCase {
  std::string name;                        ///< the test's name
  std::optional<std::string> proteinFile;  ///< the bytes of bsa.txt; none: no such file
  int errorNumber;        ///< 0 for a complete report, else the error after the title "4. feladat"
  std::string formula;    ///< the formula line of a complete report
  std::string fragment;   ///< the result line of "5. feladat"
  std::string cysteines;  ///< the result line of "6. feladat"
};

ProteinCase complete(std::string name, std::string proteinFile, std::string formula,
                     std::string fragment, std::string cysteines) {
  return {std::move(name),    std::move(proteinFile), 0,
          std::move(formula), std::move(fragment),    std::move(cysteines)};
}

ProteinCase stopped(std::string name, std::optional<std::string> proteinFile, int errorNumber) {
  return {std::move(name), std::move(proteinFile), errorNumber, "", "", ""};
}

std::string oneLetterPerLine(std::string_view letters) {
  std::string lines;
  for (char letter : letters) {
    lines += letter;
    lines += "\r\n";
  }
  return lines;
}

std::vector<ProteinCase> proteinCases() {
  // G C F R A: the fragment G C F closes at the F; the first R A stands at 4, after one C.
  const std::string chain = "GCFRA";
  const std::string chainFormula = formulaLine(chain);
  const std::string chainFragment = fragmentLine(3, 1, 3);
  const std::string chainCysteines = cysteineLine(1);
  // The letters after the Ctrl-Z would make R A C C W the longest fragment and add atoms.
  const std::string afterControlZ = "C\r\nC\r\nW\r\n";
  const std::string thousand = std::string(998, 'G') + "RA";
  return {
      complete("ControlZAtLineStart", oneLetterPerLine(chain) + "\x1A" + afterControlZ,
               chainFormula, chainFragment, chainCysteines),
      complete("ControlZWithinLine", "G\r\nC\r\nF\r\nR\r\nA\x1A\r\n" + afterControlZ, chainFormula,
               chainFragment, chainCysteines),
      complete("CarriageReturnsAlone", "G\rC\rF\rR\rA\r", chainFormula, chainFragment,
               chainCysteines),
      complete("LastLineWithoutLineEnd", "G\r\nC\r\nF\r\nR\r\nA", chainFormula, chainFragment,
               chainCysteines),
      // Without a CR the file is one line, whose letter is G.
      complete("LineFeedsAlone", "G\nC\nF\nR\nA\n", formulaLine("G"), fragmentLine(0, 1, 0),
               cysteineLine(0)),
      complete("Empty", "", "C 0 H 2 O 1 N 0 S 0", fragmentLine(0, 1, 0), cysteineLine(0)),
      complete("ThousandLetters", oneLetterPerLine(thousand), formulaLine(thousand),
               fragmentLine(0, 1, 0), cysteineLine(0)),
      stopped("Missing", std::nullopt, 2),
      stopped("LetterWithoutAminoAcid", "G\r\nx\r\nA\r\n", 201),
      stopped("ThousandAndOneLetters", oneLetterPerLine(std::string(998, 'G') + "RA" + "G"), 201),
  };
}

class ProteinFileTest : public ::testing::TestWithParam<std::tuple<ProteinCase, Terminal>> {};

TEST_P(ProteinFileTest, ReportFollowsFromTheLettersRead) {
  const auto& [proteinCase, terminal] = GetParam();
  TestDirectory directory;
  directory.copySample("aminosav.txt");
  if (proteinCase.proteinFile) {
    directory.writeFile("bsa.txt", *proteinCase.proteinFile);
  }

  const bool completes = proteinCase.errorNumber == 0;
  const std::string screen =
      completes ? reportScreen(proteinCase.formula, proteinCase.fragment, proteinCase.cysteines)
                : screenUpToFormula();
  const WholeRun run = runToEnd(directory, terminal, screen, proteinCase.errorNumber);

  EXPECT_TRUE(showedReport(run, terminal, screen, proteinCase.errorNumber));
  // After a stop the result file keeps only its full blocks: the lines up to the title
  // "4. feladat" are 301 bytes, so it ends within the line "Arginin 174".
  const std::string kept =
      completes ? resultFile(proteinCase.formula) : fullBlocks(screenUpToFormula());
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")), visibleBytes(kept));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProteinFileTest,
                         ::testing::Combine(::testing::ValuesIn(proteinCases()),
                                            ::testing::Values(Terminal::none,
                                                              Terminal::outputRedirected)),
                         [](const ::testing::TestParamInfo<ProteinFileTest::ParamType>& info) {
                           return std::get<0>(info.param).name + "_" +
                                  terminalName(std::get<1>(info.param));
                         });

}  // namespace
