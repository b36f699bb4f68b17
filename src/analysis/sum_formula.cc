#include "analysis/sum_formula.h"

#include <cstdint>

#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

/// The atoms of the chain, one 32-bit sum per element.
struct Formula {
  std::int32_t carbon;
  std::int32_t hydrogen;
  std::int32_t oxygen;
  std::int32_t nitrogen;
  std::int32_t sulfur;
};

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

void reportSumFormula(Frame& frame, const AminoAcidTable& table, ProteinSequence& sequence) {
  writeText(frame, frame.screen, "4. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  writeText(frame, frame.resultFile, "4. feladat");
  endLine(frame, frame.resultFile);
  checkIoStatus(frame);

  loadProteinSequence(frame, sequence);

  Formula formula{};
  for (int k = 1; k <= sequence.length; ++k) {
    std::int16_t position = findAminoAcid(table, sequence.letters[k]);
    if (position == 0) {
      // Without an entry for the letter there are no atoms to add.
      failureStop(frame, kValueOutOfRange);
    }
    const AminoAcid& entry = table[position];
    formula.carbon += entry.carbon;
    formula.hydrogen += entry.hydrogen;
    formula.oxygen += entry.oxygen;
    formula.nitrogen += entry.nitrogen;
    formula.sulfur += entry.sulfur;
  }

  // One water per bond between neighbours; for an empty chain this adds one.
  auto bonds = static_cast<std::int16_t>(sequence.length - 1);
  formula.oxygen -= bonds;
  formula.hydrogen -= static_cast<std::int16_t>(2 * bonds);

  writeFormulaLine(frame, frame.screen, formula);
  checkIoStatus(frame);
  writeFormulaLine(frame, frame.resultFile, formula);
  checkIoStatus(frame);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
