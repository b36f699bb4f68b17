#include "platform/windows/windows_process.h"

#include <windows.h>

#include "platform/windows/handle_output.h"
#include "platform/windows/own_console.h"

void WindowsProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  writeFully(GetStdHandle(STD_OUTPUT_HANDLE), reinterpret_cast<const unsigned char*>(bytes), count);
  written_ = true;
}

void WindowsProcess::exit(int code) {
  if (written_ && consoleClosesWithProgram()) {
    waitForEnterKey();
  }
  // The console has been given back by then, and nothing is buffered.
  ExitProcess(static_cast<UINT>(code));
}
