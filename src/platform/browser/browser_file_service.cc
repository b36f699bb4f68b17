#include "platform/browser/browser_file_service.h"

#include "platform/break_ends_run_at_once.h"
#include "platform/browser/page_imports.h"
#include "platform/process.h"

namespace {

/// Ends the run at once with the break's exit code once the break key has been pressed.
void endIfBreakPressed() {
  if (pageBreakKeyPressed()) {
    pageEndRun(kBreakExitCode);
  }
}

/// The error number of a request's negative result; 0 for any other.
ErrorNumber errorNumberOf(int result) {
  return result < 0 ? static_cast<ErrorNumber>(-result) : ErrorNumber{0};
}

/// A handle from an opening's result: the handle, or -1 when it failed.
FileHandle handleOf(int result) {
  return result < 0 ? -1 : result;
}

}  // namespace

// Every file request is such a span: one that begins after a break ends the
// program at once, as on the PC. Only an opening or a reading waits, for the
// page, and a break ends that wait at once (`kBreakPressed`); the request then
// ends the run as it returns. Nothing of the page runs while the program does,
// so that no break comes during a write or a close.
BreakEndsRunAtOnce::BreakEndsRunAtOnce() {
  endIfBreakPressed();
}

BreakEndsRunAtOnce::~BreakEndsRunAtOnce() {
  endIfBreakPressed();
}

ErrorNumber BrowserFileService::openForReading(const char* name, FileHandle& handle) {
  BreakEndsRunAtOnce request;
  int result = pageOpenForReading(name);
  handle = handleOf(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::createForWriting(const char* name, FileHandle& handle) {
  BreakEndsRunAtOnce request;
  int result = pageCreateForWriting(name);
  handle = handleOf(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                     std::size_t& got) {
  BreakEndsRunAtOnce request;
  int result = pageRead(handle, buffer, capacity);
  got = result < 0 ? 0 : static_cast<std::size_t>(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::write(FileHandle handle, const unsigned char* bytes,
                                      std::size_t count) {
  BreakEndsRunAtOnce request;
  return errorNumberOf(pageWrite(handle, bytes, count));
}

ErrorNumber BrowserFileService::close(FileHandle handle) {
  BreakEndsRunAtOnce request;
  return errorNumberOf(pageClose(handle));
}
