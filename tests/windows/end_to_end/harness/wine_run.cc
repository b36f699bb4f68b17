#include "wine_run.h"

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

ChildOptions optionsOf(bool onTerminal, unsigned short columns, unsigned short rows) {
  ChildOptions options;
  options.onTerminal = onTerminal;
  options.columns = columns;
  options.rows = rows;
  if (onTerminal) {
    options.input = StandardStream::terminal;
    options.output = StandardStream::terminal;
  }
  return options;
}

}  // namespace

WineRun::WineRun(const TestDirectory& folder, bool onTerminal, unsigned short columns,
                 unsigned short rows)
    : onTerminal_(onTerminal),
      child_(optionsOf(onTerminal, columns, rows), [directory = folder.path()] {
        // The wine script, its prefix, "run" and the program: all made before the fork.
        char* const arguments[] = {
            const_cast<char*>(PROTEIN_REPORT_WINE), const_cast<char*>(PROTEIN_REPORT_WINE_PREFIX),
            const_cast<char*>("run"), const_cast<char*>(PROTEIN_REPORT_EXE), nullptr};
        if (chdir(directory.c_str()) == 0) {
          execv(arguments[0], arguments);
        }
        return 127;
      }) {}

void WineRun::writeInput(std::string_view bytes) const {
  if (onTerminal_) {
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
  if (!child_.waitForEnd(timeout) || !WIFEXITED(child_.status())) {
    return -1;
  }
  return WEXITSTATUS(child_.status());
}

bool WineRun::terminalTakesKeys() const {
  if (!onTerminal_ || child_.ended()) {
    return false;
  }
  return (child_.modesNow().c_lflag & ICANON) == 0;
}

const std::string& WineRun::output() const {
  return onTerminal_ ? child_.terminalOutput() : child_.output();
}
