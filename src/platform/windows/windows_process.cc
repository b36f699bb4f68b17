#include "platform/windows/windows_process.h"

#include <windows.h>

#include "platform/windows/handle_output.h"

void WindowsProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  writeFully(GetStdHandle(STD_OUTPUT_HANDLE), reinterpret_cast<const unsigned char*>(bytes), count);
}

void WindowsProcess::exit(int code) {
  // The console has been given back by then, and nothing is buffered.
  ExitProcess(static_cast<UINT>(code));
}
