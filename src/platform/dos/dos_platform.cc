#include "platform/dos/dos_console.h"
#include "platform/dos/dos_file_service.h"
#include "platform/dos/dos_process.h"
#include "platform/platform.h"

namespace {

// Zero-filled by the start-up or constant-initialised; never destroyed, as the run ends
// through DOS.
[[clang::no_destroy]] DosConsole console;
[[clang::no_destroy]] DosFileService files;
[[clang::no_destroy]] DosProcess process;
Platform platform{&console, &files, &process};

}  // namespace

// DOS's FAT folders have no links: only an input's own name leads to it.
Platform& systemPlatform(std::span<const char* const> /*inputFileNames*/) {
  return platform;
}
