/*
 * Keeps the single set of Windows services and passes it out once the file service knows the input
 * names.
 */
#include "platform/platform.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_service.h"
#include "platform/windows/windows_process.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs.
WindowsConsole console;
WindowsFileService files;
WindowsProcess process;
Platform platform{&console, &files, &process};

}  // namespace

Platform& systemPlatform(std::span<const char* const> inputFileNames) {
  // Assigned in place, so the pointer in `platform` stays valid. The span only refers to the
  // names, which must outlive it.
  files = WindowsFileService{inputFileNames};
  return platform;
}
