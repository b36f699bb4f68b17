#include "platform/windows/control_handler.h"

#include <atomic>

#include "platform/process.h"
#include "platform/windows/console_modes.h"

namespace {

// Sequentially consistent: the handler sets the mark and then looks for a
// request, a request is marked and then looks at the mark, so that one of
// the two always sees the other.
std::atomic<bool> breakMark{false};
std::atomic<bool> requestInProgress{false};
std::atomic<bool> outputWriteInProgress{false};
std::atomic<bool> ending{false};
std::atomic<bool> controlTaken{false};

HANDLE breakSignal = nullptr;
/// Never signalled: the wait of a thread that is only to be ended with the process.
HANDLE neverSignal = nullptr;
bool handlerAdded = false;
UINT previousErrorMode = 0;
/// Signalled, and taken by one waiter, when a write to standard output begins with a break
/// marked; the handler's parked thread then watches that write.
HANDLE watchedWriteBegins = nullptr;
/// Signalled while no write that began with a break marked is in progress.
HANDLE watchedWriteEnded = nullptr;

/// How long a write to standard output that begins with a break marked may take. It is to
/// carry the break's "^C" and an error report, which a pipe with room takes at once; one
/// that has no room, and that nobody reads, would hold it for ever, and only one break is
/// ever to be needed. A second is long enough for a reader that is merely slow, short
/// enough not to be taken for a hang.
constexpr DWORD kWatchedWriteMilliseconds = 1000;

/// Waits, inside the system, until the process ends. Ending a thread that
/// waits there is clean; ending one on its own way out (the loader's lock,
/// the runtime's thread data) can leave the process unable to finish.
[[noreturn]] void waitToBeEnded() {
  for (;;) {
    WaitForSingleObject(neverSignal, INFINITE);
    Sleep(INFINITE);  // only if the event could not be made
  }
}

/// Ends the program for a break inside a file request or a write that
/// waits, from whichever thread sees it first; the other waits to be ended
/// with it.
[[noreturn]] void endForBreak() {
  if (ending.exchange(true)) {
    waitToBeEnded();
  }
  restoreConsoleModes();
  ExitProcess(kBreakExitCode);
}

/// The parked thread of a break's handler, which the main thread ends with the program: it
/// watches each write to standard output that begins from now on, and ends the program
/// itself for the break when one of them takes longer than its time.
[[noreturn]] void watchWritesAfterBreak() {
  for (;;) {
    if (WaitForSingleObject(watchedWriteEnded, kWatchedWriteMilliseconds) == WAIT_TIMEOUT) {
      endForBreak();
    }
    WaitForSingleObject(watchedWriteBegins, INFINITE);
  }
}

/// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      breakMark.store(true);
      if (requestInProgress.load() || outputWriteInProgress.load()) {
        endForBreak();
      }
      // The main thread acts on the break at its next check and ends the
      // program itself. This thread never returns: had it been on its way
      // out while the main thread ends the process, the two would race.
      // The break is signalled and the wait for a write to watch begun in
      // one request.
      if (SignalObjectAndWait(breakSignal, watchedWriteBegins, INFINITE, FALSE) == WAIT_FAILED) {
        SetEvent(breakSignal);
        waitToBeEnded();
      }
      watchWritesAfterBreak();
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
    neverSignal = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watchedWriteBegins = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    watchedWriteEnded = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  }
  previousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The handler stays until the process ends: a break that comes while the
  // program ends waits with the first, where the system's own handler would
  // end the process from its thread, racing the main thread's end.
  if (!handlerAdded) {
    handlerAdded = SetConsoleCtrlHandler(onControlEvent, TRUE) != 0;
  }
  controlTaken.store(true);
}

void giveBackControl() {
  if (!controlTaken.exchange(false)) {
    return;
  }
  SetErrorMode(previousErrorMode);
}

bool breakMarked() {
  // Seen by the event, which the handler sets only as its thread begins to
  // wait: the main thread never ends the program while that thread still runs.
  if (breakSignal == nullptr) {
    return breakMark.load();
  }
  return WaitForSingleObject(breakSignal, 0) == WAIT_OBJECT_0;
}

HANDLE breakEvent() {
  return breakSignal;
}

BreakEndsRunAtOnce::BreakEndsRunAtOnce() {
  requestInProgress.store(true);
  if (breakMark.load()) {
    endForBreak();
  }
}

BreakEndsRunAtOnce::~BreakEndsRunAtOnce() {
  requestInProgress.store(false);
  if (!failed_ && breakMark.load()) {
    endForBreak();
  }
}

OutputWrite::OutputWrite() {
  outputWriteInProgress.store(true);
  if (breakMark.load() && watchedWriteBegins != nullptr && watchedWriteEnded != nullptr) {
    watched_ = true;
    ResetEvent(watchedWriteEnded);
    SetEvent(watchedWriteBegins);
  }
}

OutputWrite::~OutputWrite() {
  outputWriteInProgress.store(false);
  if (watched_) {
    SetEvent(watchedWriteEnded);
  }
}
