#include "platform/windows/own_console.h"

#include <windows.h>

#include "platform/windows/control_handler.h"

bool consoleClosesWithProgram() {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
    return false;
  }
  // The count of all processes attached, however many the list holds.
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void waitForEnterKey() {
  HANDLE keyboard =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (keyboard == INVALID_HANDLE_VALUE) {
    return;
  }
  // An Enter typed ahead would close the window before the report is read.
  FlushConsoleInputBuffer(keyboard);
  HANDLE waits[] = {keyboard, breakEvent()};
  DWORD count = waits[1] != nullptr ? 2 : 1;
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    if (WaitForMultipleObjects(count, waits, FALSE, INFINITE) != WAIT_OBJECT_0 ||
        ReadConsoleInputW(keyboard, &record, 1, &got) == 0) {
      break;
    }
    if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
        record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN) {
      break;
    }
  }
  CloseHandle(keyboard);
}
