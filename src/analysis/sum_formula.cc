#include "analysis/sum_formula.h"

#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

/// "C c H h O o N n S s".
void writeFormulaLine(Frame& frame, ReportSink& sink, const Formula& formula) {
  writeText(frame, sink, "C ");
  writeInteger(frame, sink, formula.carbon);
  writeText(frame, sink, " H ");
  writeInteger(frame, sink, formula.hydrogen);
  writeText(frame, sink, " O ");
  writeInteger(frame, sink, formula.oxygen);
  writeText(frame, sink, " N ");
  writeInteger(frame, sink, formula.nitrogen);
  writeText(frame, sink, " S ");
  writeInteger(frame, sink, formula.sulfur);
  endLine(frame, sink);
}

}  // namespace

std::optional<Formula> sumFormula(const AminoAcidTable& table, const ProteinSequence& sequence) {
  // The letters are counted first, and each entry then adds its atoms once,
  // times the count of its code: the same sums as adding letter by letter,
  // since 1000 letters of 16-bit counts cannot overflow them.
  std::int16_t letterCounts[256] = {};
  // Unrolled, the loop's own tests cost a quarter of theirs for each letter.
#pragma GCC unroll 4
  for (int k = 1; k <= sequence.length; ++k) {
    ++letterCounts[sequence.letters[k]];
  }
  Formula formula{};
  int lettersFound = 0;
  for (int position = 1; position <= AminoAcidTable::kSize; ++position) {
    const AminoAcid& entry = table[position];
    // The entry nearest to position 1 takes all the letters of its code; a
    // later entry with the same code finds none left.
    const std::int32_t count = letterCounts[entry.code];
    letterCounts[entry.code] = 0;
    lettersFound += count;
    formula.carbon += count * entry.carbon;
    formula.hydrogen += count * entry.hydrogen;
    formula.oxygen += count * entry.oxygen;
    formula.nitrogen += count * entry.nitrogen;
    formula.sulfur += count * entry.sulfur;
  }
  if (lettersFound != sequence.length) {
    return std::nullopt;
  }

  // One water per bond between neighbours; for an empty chain this adds one.
  auto bonds = static_cast<std::int16_t>(sequence.length - 1);
  formula.oxygen -= bonds;
  formula.hydrogen -= static_cast<std::int16_t>(2 * bonds);
  return formula;
}
// The title lines match mass_order.cc's, unfolded: a fold would shift the checks' places.
void reportSumFormulaTitle(Frame& frame) {
  writeText(frame, frame.screen, "4. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  writeText(frame, frame.resultFile, "4. feladat");
  endLine(frame, frame.resultFile);
  checkIoStatus(frame);
}

void reportSumFormula(Frame& frame, const std::optional<Formula>& formula) {
  if (!formula) {
    failureStop(frame, kValueOutOfRange);
  }
  writeFormulaLine(frame, frame.screen, *formula);
  checkIoStatus(frame);
  writeFormulaLine(frame, frame.resultFile, *formula);
  checkIoStatus(frame);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
