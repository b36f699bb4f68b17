#include "platform/posix_console.h"
#include "platform/posix_file_service.h"
#include "platform/posix_process.h"
#include "program.h"

namespace {

/// Static, so zero-filled before anything runs.
ProgramState state;

}  // namespace

int main() {
  static PosixConsole console;
  static PosixFileService files;
  static PosixProcess process;
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
