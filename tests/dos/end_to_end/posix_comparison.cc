/*
 * Gives the result that a DOS run is compared with, by playing its files and keys to the POSIX
 * build in a terminal session. The files are laid out first, then the keys are typed one at a
 * time, and after the program's end its raw screen output goes through an emulator to give rows
 * and a cursor.
 */
#include "posix_comparison.h"

#include <cstdio>

#include "support/sample_files.h"
#include "support/terminal_emulator.h"
#include "support/test_directory.h"

PosixResult runPosix(
    const DosRun& run,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& posixFiles,
    TerminalOptions options) {
  TestDirectory directory;
  directory.copySamples();
  // The second list is applied later, so it wins where both name the same file.
  for (const auto& files : {run.files, posixFiles}) {
    for (const auto& [name, bytes] : files) {
      if (!bytes) {
        std::remove(directory.pathOf(name).c_str());
      } else if (*bytes == "/") {
        directory.makeDirectory(name);
      } else {
        directory.writeFile(name, *bytes);
      }
    }
  }
  if (run.outputRedirected) {
    options.output = StandardStream::pipe;
  }
  PosixResult result;
  {
    TerminalSession session(directory.path(), options);
    if (session.waitForKeyWait()) {
      // The echo of the last character typed, and where the screen stood before it: the break
      // comes once it is shown, as the DOS run's comes once its key has been read and echoed.
      std::string lastEcho;
      std::size_t echoFrom = 0;
      for (const TypedKey& key : run.keys) {
        if (key.bios == kBreakKey) {
          if (!lastEcho.empty()) {
            session.waitForScreen(lastEcho, echoFrom);
          }
          session.type(key.terminal);
          continue;
        }
        // Taken before the key is typed, so that the wait for its echo cannot be satisfied by the
        // same letter shown earlier.
        const std::size_t shown = session.screen().size();
        if (!session.typeKey(key.terminal)) {
          break;
        }
        // Control keys such as Backspace (08h) and keys without a character (00h, or E0h for the
        // grey ones) leave no echo to wait for.
        if ((key.bios & 0xFF) >= 0x20 && (key.bios & 0xFF) != 0xE0) {
          lastEcho = key.terminal;
          echoFrom = shown;
        }
      }
    }
    const ProgramEnd& end = session.waitForEnd();
    result.exitCode = end.exited ? end.exitCode : -1;
    TerminalEmulator screen(80, 25);
    screen.feed(session.screen());
    result.rows = screen.rows();
    result.column = screen.cursorColumn();
    result.row = screen.cursorRow();
    result.unknown = screen.unknown();
    result.output = session.output();
  }
  // A directory of that name counts as no result file.
  if (directory.exists("eredmeny.txt") && !directory.isDirectory("eredmeny.txt")) {
    result.resultFile = directory.readFile("eredmeny.txt");
  }
  return result;
}
