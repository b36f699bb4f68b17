#include "platform/browser/browser_console.h"
#include "platform/browser/browser_file_service.h"
#include "platform/browser/browser_process.h"
#include "platform/platform.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs. Each run on the page is
// a fresh instance of the program, with its own.
BrowserConsole console;
BrowserFileService files;
BrowserProcess process;
Platform platform{&console, &files, &process};

}  // namespace

// The result file lives in the page's memory, apart from the files chosen on it.
Platform& systemPlatform(std::span<const char* const> /*inputFileNames*/) {
  return platform;
}
