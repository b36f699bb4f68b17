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
  for (;;) {
    Key key = console.readKey();
    checkBreakKey(frame);
    switch (key.kind) {
      case KeyKind::character:
        if (kept < kLongestLine) {
          ++kept;
          console.echo(key);
        }
        break;
      case KeyKind::backspace:
        if (kept > 0) {
          --kept;
          console.eraseEchoed();
        }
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
