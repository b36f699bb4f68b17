#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_service.h"
#include "platform/windows/windows_process.h"
#include "program.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs.
ProgramState state;
WindowsConsole console;
WindowsFileService files{kInputFileNames};
WindowsProcess process;

}  // namespace

int main() {
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
