#include "platform/windows/windows_process.h"

#include <windows.h>

void WindowsProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD written = 0;
    if (WriteFile(output, bytes, static_cast<DWORD>(count), &written, nullptr) == 0 ||
        written == 0) {
      return;
    }
    bytes += written;
    count -= written;
  }
}

void WindowsProcess::exit(int code) {
  // The console has been given back by then; nothing else is left to flush.
  ExitProcess(static_cast<UINT>(code));
}
