#include "platform/windows/console_modes.h"

#include <atomic>

namespace {

/// The modes as found, with the handles they belong to.
struct SavedModes {
  HANDLE output;
  DWORD outputMode;
  HANDLE keyboard;  ///< INVALID_HANDLE_VALUE when the input's mode is not taken
  DWORD keyboardMode;
};

SavedModes saved;
/// Set once the modes are saved and changed; cleared by the first restore.
std::atomic<bool> modesTaken{false};

}  // namespace

bool enterProgramModes(HANDLE output, HANDLE keyboard) {
  if (modesTaken.load()) {
    return true;
  }
  SavedModes found = {output, 0, INVALID_HANDLE_VALUE, 0};
  if (GetConsoleMode(output, &found.outputMode) == 0) {
    return false;
  }
  if (keyboard != INVALID_HANDLE_VALUE && GetConsoleMode(keyboard, &found.keyboardMode) != 0) {
    found.keyboard = keyboard;
  }
  saved = found;
  modesTaken.store(true);
  // Output: BEL beeps, and nothing else acts: the program moves the cursor itself.
  DWORD outputMode = (found.outputMode | ENABLE_PROCESSED_OUTPUT) & ~ENABLE_WRAP_AT_EOL_OUTPUT;
  if (SetConsoleMode(output, outputMode) == 0) {
    restoreConsoleModes();
    return false;
  }
  if (found.keyboard != INVALID_HANDLE_VALUE) {
    // Line editing and the console's echo do not apply to reading key
    // events; processed input makes Ctrl-C the break key.
    SetConsoleMode(keyboard, found.keyboardMode | ENABLE_PROCESSED_INPUT);
  }
  return true;
}

void restoreConsoleModes() {
  if (!modesTaken.exchange(false)) {
    return;
  }
  SetConsoleMode(saved.output, saved.outputMode);
  if (saved.keyboard != INVALID_HANDLE_VALUE) {
    SetConsoleMode(saved.keyboard, saved.keyboardMode);
  }
}
