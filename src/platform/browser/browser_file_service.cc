#include "platform/browser/browser_file_service.h"

#include "platform/browser/page_imports.h"

namespace {

/// The break key's code, with which a file request ends the program.
constexpr int kBreakExitCode = 255;

/// Ends the program at once when the break key has been pressed: a file
/// request does not begin after a break, nor goes on after one.
void endAtBreak(int result) {
  if (result == kBreakPressed || pageBreakKeyPressed()) {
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

ErrorNumber BrowserFileService::openForReading(const char* name, FileHandle& handle) {
  endAtBreak(0);
  int result = pageOpenForReading(name);
  endAtBreak(result);
  handle = handleOf(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::createForWriting(const char* name, FileHandle& handle) {
  endAtBreak(0);
  int result = pageCreateForWriting(name);
  handle = handleOf(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                     std::size_t& got) {
  endAtBreak(0);
  int result = pageRead(handle, buffer, capacity);
  endAtBreak(result);
  got = result < 0 ? 0 : static_cast<std::size_t>(result);
  return errorNumberOf(result);
}

ErrorNumber BrowserFileService::write(FileHandle handle, const unsigned char* bytes,
                                      std::size_t count) {
  endAtBreak(0);
  return errorNumberOf(pageWrite(handle, bytes, count));
}

ErrorNumber BrowserFileService::close(FileHandle handle) {
  endAtBreak(0);
  return errorNumberOf(pageClose(handle));
}
