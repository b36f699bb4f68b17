/*
 * Starts the program through the wine script and passes the test's calls on to the child process.
 * The chosen `WineStreams` value first sets the child's terminal and streams, then decides on each
 * call whether input is typed or piped and which collected output counts as standard output.
 */
#include "wine_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

ChildOptions optionsOf(WineStreams streams, unsigned short columns, unsigned short rows) {
  ChildOptions options;
  // Output to a file or a pipe still needs the terminal, because wine makes its console of it.
  options.onTerminal = streams != WineStreams::pipes;
  options.columns = columns;
  options.rows = rows;
  if (options.onTerminal) {
    options.input = StandardStream::terminal;
  }
  // `pipes` matches no branch, so input and output keep the defaults of `ChildOptions`.
  if (streams == WineStreams::terminal) {
    options.output = StandardStream::terminal;
  } else if (streams == WineStreams::outputToFile) {
    options.output = StandardStream::nullDevice;  // the file takes its place in the child
  } else if (streams == WineStreams::outputToPipe) {
    options.output = StandardStream::pipe;
  } else if (streams == WineStreams::outputToPipeNotRead) {
    options.output = StandardStream::pipeNotRead;
  }
  return options;
}

}  // namespace

WineRun::WineRun(const TestDirectory& folder, WineStreams streams, unsigned short columns,
                 unsigned short rows)
    : streams_(streams),
      child_(optionsOf(streams, columns, rows), [directory = folder.path(),
                                                 outputFile = streams == WineStreams::outputToFile
                                                                  ? folder.pathOf(kOutputFileName)
                                                                  : std::string()] {
        // The wine script, its prefix, "run" and the program: all made before the fork.
        char* const arguments[] = {
            const_cast<char*>(PROTEIN_REPORT_WINE), const_cast<char*>(PROTEIN_REPORT_WINE_PREFIX),
            const_cast<char*>("run"), const_cast<char*>(PROTEIN_REPORT_EXE), nullptr};
        // The path is empty unless output goes to the file; O_TRUNC then drops what an earlier run
        // left there.
        if (!outputFile.empty()) {
          int file = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          if (file < 0 || dup2(file, STDOUT_FILENO) < 0) {
            return 127;
          }
          close(file);
        }
        // A successful execv does not return, so 127 is reached only when chdir or execv fails.
        if (chdir(directory.c_str()) == 0) {
          execv(arguments[0], arguments);
        }
        return 127;
      }) {}

void WineRun::writeInput(std::string_view bytes) const {
  // The stream kind decides, not where output goes: with output to a file or pipe, keys are still
  // typed on the terminal.
  if (streams_ != WineStreams::pipes) {
    child_.type(bytes);
  } else {
    child_.writeInput(bytes);
  }
}

void WineRun::closeInput() {
  child_.closeInput();
}

bool WineRun::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return child_.waitUntil(condition, timeout);
}

int WineRun::waitForExit(std::chrono::milliseconds timeout) {
  // The wait comes first, since the status can be taken apart only after the end; a timeout and a
  // death by signal both give -1.
  if (!child_.waitForEnd(timeout) || !WIFEXITED(child_.status())) {
    return -1;
  }
  return WEXITSTATUS(child_.status());
}

bool WineRun::terminalTakesKeys() const {
  // Without a terminal, or after the end, the answer is no and the modes are not asked for.
  if (streams_ == WineStreams::pipes || child_.ended()) {
    return false;
  }
  return (child_.modesNow().c_lflag & ICANON) == 0;
}

const std::string& WineRun::output() const {
  // With `outputToFile` the program's text is in the file, so tests read it there.
  return streams_ == WineStreams::terminal ? child_.terminalOutput() : child_.output();
}
