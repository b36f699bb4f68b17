#include "platform/browser/browser_console.h"
#include "platform/browser/browser_file_service.h"
#include "platform/browser/browser_process.h"
#include "program.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs. Each
// run on the page is a fresh instance of the program, with its own.
ProgramState state;
BrowserConsole console;
BrowserFileService files;
BrowserProcess process;

}  // namespace

int main() {
  state.frame.platform = {&console, &files, &process};
  runProgram(state);
}
