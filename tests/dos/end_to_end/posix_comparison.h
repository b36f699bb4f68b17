#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dosbox_session.h"
#include "harness/program_runner.h"

/// What the POSIX build did with the same files and keys on an 80x25 pseudo-terminal of its
/// own, as the tests' terminal emulator shows it.
struct PosixResult {
  std::vector<std::string> rows;          ///< the screen's rows, without their end's blanks
  int column = -1;                        ///< the cursor's column at the end
  int row = -1;                           ///< and row
  int exitCode = -1;                      ///< -1 when it did not exit
  std::optional<std::string> resultFile;  ///< eredmeny.txt's bytes, if it is there
  std::string output;                     ///< standard output, when redirected
  std::string unknown;                    ///< what the emulator did not know
};

/// Runs the POSIX build on `run`'s files in a directory of its own, with `posixFiles` put there
/// after them (a directory where the bytes are "/", no file where there are none), and
/// `options` as its terminal's settings.
/// The keys are typed once it waits for a key, each after the one before has been read; the
/// break key as Ctrl-C.
PosixResult runPosix(
    const DosRun& run,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& posixFiles,
    TerminalOptions options);
