#pragma once

#include "data/amino_acid_table.h"
#include "data/protein_sequence.h"
#include "frame/frame.h"

/// All of the program's data, from start-up to its end. Zero-filled, as a
/// static object or a fresh `ProgramState{}`, it is the state at start-up.
struct ProgramState {
  Frame frame;                      ///< the platform, the sinks, the input file and `ioStatus`
  AminoAcidTable aminoAcidTable;    ///< loaded, weighed, then sorted by mass
  ProteinSequence proteinSequence;  ///< loaded within the section "4. feladat"
};

/// The files that the program reads, which creating the result file must
/// never empty nor make.
inline constexpr const char* kInputFileNames[] = {kAminoAcidFileName, kProteinFileName};

/// One whole run on `state.frame.platform`, in its fixed order of steps. It
/// never returns: the process ends with 0, an error number, or `kBreakExitCode` for a break.
[[noreturn]] void runProgram(ProgramState& state);
