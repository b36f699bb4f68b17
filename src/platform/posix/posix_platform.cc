/*
 * Ties the console, the files and the process into one static platform and hands it out by
 * reference.
 */
#include "platform/platform.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_file_service.h"
#include "platform/posix/posix_process.h"

namespace {

// Static, so zero-filled or constant-initialised before anything runs.
PosixConsole console;
PosixFileService files;
PosixProcess process;
Platform platform{&console, &files, &process};

}  // namespace

Platform& systemPlatform(std::span<const char* const> inputFileNames) {
  openClosedStandardStreams();
  // Assigns into the same object, so the platform's pointer stays valid. The caller's array of
  // names must live on.
  files = PosixFileService{inputFileNames};
  return platform;
}
