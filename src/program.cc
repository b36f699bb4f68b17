#include "program.h"

#include "analysis/cysteine_count.h"
#include "analysis/longest_fragment.h"
#include "analysis/mass_order.h"
#include "analysis/sum_formula.h"
#include "frame/driver.h"

void runProgram(ProgramState& state) {
  Frame& frame = state.frame;
  startProgram(frame);
  loadAminoAcidTable(frame, state.aminoAcidTable);
  computeMasses(state.aminoAcidTable);
  reportMassOrder(frame, state.aminoAcidTable);
  reportSumFormula(frame, state.aminoAcidTable, state.proteinSequence);
  reportLongestFragment(frame, state.proteinSequence, state.counters);
  reportCysteineCount(frame, state.proteinSequence, state.counters);
  finishProgram(frame);
}
