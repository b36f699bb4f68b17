#include "data/amino_acid_table.h"
#include "data/protein_sequence.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_file_service.h"
#include "platform/posix/posix_process.h"
#include "program.h"

namespace {

/// The files that the program reads, which creating the result file must never empty.
constexpr const char* kInputFiles[] = {kAminoAcidFileName, kProteinFileName};

// Static, so zero-filled or constant-initialised before anything runs.
ProgramState state;
PosixConsole console;
PosixFileService files{kInputFiles};
PosixProcess process;

}  // namespace

int main() {
  openClosedStandardStreams();
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
