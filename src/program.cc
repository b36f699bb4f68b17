#include "program.h"

#include "analysis/cysteine_count.h"
#include "analysis/longest_fragment.h"
#include "analysis/mass_order.h"
#include "analysis/sum_formula.h"
#include "frame/driver.h"

void runProgram(ProgramState& state) {
  Frame& frame = state.frame;
  AminoAcidTable& table = state.aminoAcidTable;
  ProteinSequence& sequence = state.proteinSequence;

  startProgram(frame);
  loadAminoAcidTable(frame, table);
  computeMasses(table);
  sortByMass(table);
  reportMassOrder(frame, table);
  // The section "4. feladat" shows its title before "bsa.txt" is opened, so a
  // failure to load the sequence stops right after that title.
  reportSumFormulaTitle(frame);
  loadProteinSequence(frame, sequence);
  reportSumFormula(frame, sumFormula(table, sequence));
  reportLongestFragment(frame, longestFragment(sequence));
  reportCysteineCount(frame, cysteinesBeforeFirstCut(sequence));
  finishProgram(frame);
}
