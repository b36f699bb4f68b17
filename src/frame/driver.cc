#include "frame/driver.h"

#include "frame/break_key.h"
#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

constexpr const char* kResultFileName = "eredmeny.txt";

/// The most characters that the final line input keeps and echoes.
constexpr int kLongestLine = 126;

}  // namespace

void startProgram(Frame& frame) {
  frame.platform.console->start();
  openScreenSink(frame, frame.screen);
  frame.platform.console->clearScreen();
  createFileSink(frame, frame.resultFile, kResultFileName);
  checkIoStatus(frame);
}

void waitForEnter(Frame& frame) {
  Console& console = *frame.platform.console;
  int kept = 0;
  // Whether the last character typed was kept, so that one of no columns may join it.
  bool lastKept = false;
  for (;;) {
    Key key = console.readKey();
    checkBreakKey(frame);
    switch (key.kind) {
      case KeyKind::character:
        if (key.columns == 0) {
          // A combining mark is part of the character before it: shown and
          // erased with it, and no character of its own.
          if (lastKept) {
            console.echo(key);
          }
        } else if (kept < kLongestLine) {
          ++kept;
          lastKept = true;
          console.echo(key);
        } else {
          lastKept = false;
        }
        break;
      case KeyKind::backspace:
        if (kept > 0) {
          --kept;
          console.eraseEchoed();
        }
        lastKept = kept > 0;
        break;
      case KeyKind::enter:
        console.echo(key);
        return;
      case KeyKind::endOfInput:
        return;
      case KeyKind::ignored:
        break;
    }
  }
}

void finishProgram(Frame& frame) {
  closeFileSink(frame, frame.resultFile);
  checkIoStatus(frame);
  waitForEnter(frame);
  checkIoStatus(frame);
  frame.platform.console->restore();
  endProcess(*frame.platform.process, 0);
}
