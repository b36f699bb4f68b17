/*
 * Hands output and the exit code straight to the page, buffering nothing.
 */
#include "platform/browser/browser_process.h"

#include "platform/browser/page_imports.h"

void BrowserProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  pageWriteStandardOutput(bytes, count);
}

void BrowserProcess::exit(int code) {
  // Never returns, as `exit` must not.
  pageEndRun(code);
}
