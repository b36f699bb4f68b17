#include "platform/posix/posix_console.h"
#include "platform/posix/posix_file_service.h"
#include "platform/posix/posix_process.h"
#include "program.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs.
ProgramState state;
PosixConsole console;
PosixFileService files{kInputFileNames};
PosixProcess process;

}  // namespace

int main() {
  openClosedStandardStreams();
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
