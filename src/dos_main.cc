#include "platform/dos/dos_console.h"
#include "platform/dos/dos_file_service.h"
#include "platform/dos/dos_process.h"
#include "program.h"

namespace {

// Zero-filled by the start-up or constant-initialised; never destroyed, as the run ends
// through DOS.
[[clang::no_destroy]] ProgramState state;
[[clang::no_destroy]] DosConsole console;
[[clang::no_destroy]] DosFileService files;
[[clang::no_destroy]] DosProcess process;

}  // namespace

/// The start-up's entry, with the data zeroed.
extern "C" [[noreturn]] void dosMain() {
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
