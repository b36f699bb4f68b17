#include "frame/driver.h"

#include "frame/break_key.h"
#include "frame/frame.h"
#include "frame/io_status.h"
#include "platform/line_input.h"

namespace {

/// The result file's name, in the current directory.
constexpr const char* kResultFileName = "eredmeny.txt";

}  // namespace

void startProgram(Frame& frame) {
  frame.platform.console->start();
  openScreenSink(frame, frame.screen);
  // The report begins on a blank screen.
  frame.platform.console->clearScreen();
  createFileSink(frame, frame.resultFile, kResultFileName);
  checkIoStatus(frame);
}

// The frame's line keeps what is typed, and the console shows the line as
// the line has it. A character is kept up to the longest line and echoed; one
// of no columns joins the character kept before it and is echoed with it,
// and goes unshown after a character that was not kept. Backspace has the
// console erase the last character kept, with all that joined it, while the
// line still holds it; then the line lets it go. Enter is echoed and ends
// the wait, as the keyboard's end does unshown.
void waitForEnter(Frame& frame) {
  Console& console = *frame.platform.console;
  LineInput& line = frame.line;
  for (;;) {
    Key key = console.readKey();
    checkBreakKey(frame);
    switch (key.kind) {
      case KeyKind::character:
        // Kept, or joined to the character kept last: either is echoed.
        // Past the longest line, or joining one not kept: neither.
        if (line.type(key)) {
          console.echo(key, line);
        }
        break;
      case KeyKind::backspace:
        // Erased on the console while the line still holds it.
        if (line.count() > 0) {
          console.eraseEchoed(line);
        }
        line.erase();
        break;
      case KeyKind::enter:
        // Shown as the end of the line.
        console.echo(key, line);
        return;
      case KeyKind::endOfInput:
        // Nothing more to read: the line ends, unshown.
        return;
      case KeyKind::ignored:
        // No character: the line stays as it is.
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
