#include "platform/windows/control_handler.h"

#include <atomic>

#include "platform/windows/console_modes.h"

namespace {

/// The exit code of a run that the break key ends.
constexpr UINT kBreakExitCode = 255;

// Sequentially consistent: the handler sets the mark and then looks for a
// request, a request is marked and then looks at the mark, so that one of
// the two always sees the other.
std::atomic<bool> breakMark{false};
std::atomic<bool> requestInProgress{false};
std::atomic<bool> ending{false};
std::atomic<bool> controlTaken{false};

HANDLE breakSignal = nullptr;
bool handlerAdded = false;
UINT previousErrorMode = 0;

/// Ends the program for a break inside a file request, from whichever
/// thread sees it first; the other waits to be ended with it.
void endForBreak() {
  if (ending.exchange(true)) {
    Sleep(INFINITE);
  }
  restoreConsoleModes();
  ExitProcess(kBreakExitCode);
}

/// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakMark.store(true);
      SetEvent(breakSignal);
      if (requestInProgress.load()) {
        endForBreak();
      }
      return TRUE;
    default:
      // The window closes, or the user logs off: the system ends the
      // program once the handlers have run, so the console is given back now.
      restoreConsoleModes();
      return FALSE;
  }
}

}  // namespace

void takeOverControl() {
  if (controlTaken.load()) {
    return;
  }
  if (breakSignal == nullptr) {
    // Manual reset: once marked, a break stays marked.
    breakSignal = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  previousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  handlerAdded = SetConsoleCtrlHandler(onControlEvent, TRUE) != 0;
  controlTaken.store(true);
}

void giveBackControl() {
  if (!controlTaken.exchange(false)) {
    return;
  }
  if (handlerAdded) {
    SetConsoleCtrlHandler(onControlEvent, FALSE);
  }
  SetErrorMode(previousErrorMode);
}

bool breakMarked() {
  return breakMark.load();
}

HANDLE breakEvent() {
  return breakSignal;
}

FileRequest::FileRequest() {
  requestInProgress.store(true);
  if (breakMark.load()) {
    endForBreak();
  }
}

FileRequest::~FileRequest() {
  requestInProgress.store(false);
  if (breakMark.load()) {
    endForBreak();
  }
}
