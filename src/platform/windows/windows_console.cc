#include "platform/windows/windows_console.h"

#include "platform/control_bytes.h"
#include "platform/windows/console_modes.h"
#include "platform/windows/control_handler.h"
#include "platform/windows/handle_output.h"

namespace {

/// How long a wait for standard input from a pipe sleeps between looks:
/// a pipe cannot be waited on together with the break key.
constexpr DWORD kPipeLookMilliseconds = 20;

/// The console's screen buffer, by its handle.
class ScreenBuffer : public ConsoleCells {
 public:
  ScreenBuffer(HANDLE output, WORD attributes) : output_(output), attributes_(attributes) {}

  void write(const char16_t* characters, std::size_t count) override {
    // The system's wide characters are its UTF-16 units.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    DWORD written = 0;
    WriteConsoleW(output_, reinterpret_cast<const wchar_t*>(characters), static_cast<DWORD>(count),
                  &written, nullptr);
  }

  void moveCursor(int column, int row) override {
    SetConsoleCursorPosition(output_, {static_cast<SHORT>(column), static_cast<SHORT>(row)});
  }

  void scrollUp() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
      return;
    }
    SMALL_RECT below = {0, 1, static_cast<SHORT>(info.dwSize.X - 1),
                        static_cast<SHORT>(info.dwSize.Y - 1)};
    CHAR_INFO blank;
    blank.Char.UnicodeChar = L' ';
    blank.Attributes = attributes_;
    ScrollConsoleScreenBufferW(output_, &below, nullptr, {0, 0}, &blank);
  }

  void beep() override { write(u"\a", 1); }

 private:
  HANDLE output_;
  WORD attributes_;
};

/// The character of a typed key: the UTF-16 units that the key holds, low byte first.
std::size_t unitsOf(const Key& key, char16_t units[2]) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < key.length && i + 1 < sizeof key.bytes; i += 2) {
    units[count++] = static_cast<char16_t>(key.bytes[i] | (key.bytes[i + 1] << 8));
  }
  return count;
}

/// The key of a key event, by its virtual-key code, where the final wait tells keys apart.
ConsoleKey consoleKeyOf(WORD virtualKey) {
  switch (virtualKey) {
    case VK_RETURN:
      return ConsoleKey::enter;
    case VK_BACK:
      return ConsoleKey::backspace;
    case VK_MENU:
      return ConsoleKey::alt;
    default:
      return ConsoleKey::other;
  }
}

/// Waits until `handle` has something to read: true then, false when a
/// break came first or the wait failed.
bool waitForInput(HANDLE handle) {
  HANDLE waits[] = {handle, breakEvent()};
  DWORD count = waits[1] != nullptr ? 2 : 1;
  return WaitForMultipleObjects(count, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
}

/// The key for a wait that gave no input: none after a break, the end after a failure.
Key keyAfterNoInput() {
  return keyOf(breakMarked() ? KeyKind::ignored : KeyKind::endOfInput);
}

/// The next key from standard input: only a line end or the input's end counts.
Key readStandardInputKey() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    return keyOf(KeyKind::endOfInput);
  }
  if (breakMarked()) {
    return keyOf(KeyKind::ignored);
  }
  DWORD mode = 0;
  if (GetConsoleMode(input, &mode) != 0) {
    // A console as standard input, the output redirected: Enter ends the line, unechoed.
    if (!waitForInput(input)) {
      return keyAfterNoInput();
    }
    INPUT_RECORD record;
    DWORD got = 0;
    if (ReadConsoleInputW(input, &record, 1, &got) == 0) {
      return keyOf(KeyKind::endOfInput);
    }
    bool enter = got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0 &&
                 record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN;
    return keyOf(enter ? KeyKind::enter : KeyKind::ignored);
  }
  if (GetFileType(input) == FILE_TYPE_PIPE) {
    // A read from a pipe cannot be woken by the break key, so it starts only
    // once the pipe holds a byte or has ended.
    DWORD available = 0;
    while (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) != 0 && available == 0) {
      if (WaitForSingleObject(breakEvent(), kPipeLookMilliseconds) == WAIT_OBJECT_0) {
        return keyOf(KeyKind::ignored);
      }
    }
  }
  unsigned char byte = 0;
  DWORD got = 0;
  if (ReadFile(input, &byte, 1, &got, nullptr) == 0 || got == 0) {
    return keyOf(KeyKind::endOfInput);
  }
  return keyOf(byte == kCarriageReturn || byte == kLineFeed ? KeyKind::enter : KeyKind::ignored);
}

}  // namespace

void WindowsConsole::start() {
  if (started_) {
    return;
  }
  started_ = true;
  takeOverControl();
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
    return;
  }
  // The console's own input, whatever standard input is.
  keyboard_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (!enterProgramModes(output_, keyboard_)) {
    return;
  }
  onConsole_ = true;
  attributes_ = info.wAttributes;
  cursor_.setUp(info.dwSize.X, info.dwSize.Y, info.dwCursorPosition.X, info.dwCursorPosition.Y);
}

void WindowsConsole::restore() {
  restoreConsoleModes();
  giveBackControl();
}

void WindowsConsole::clearScreen() {
  if (!onConsole_) {
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
    return;
  }
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(output_, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(output_, attributes_, cells, {0, 0}, &done);
  SetConsoleCursorPosition(output_, {0, 0});
  // The window onto the buffer back at its top, as the console's own "cls" leaves it.
  SMALL_RECT window = {0, 0, static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left),
                       static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top)};
  SetConsoleWindowInfo(output_, TRUE, &window);
  cursor_.setUp(info.dwSize.X, info.dwSize.Y, 0, 0);
}

void WindowsConsole::show(const unsigned char* bytes, std::size_t count) {
  if (!onConsole_) {
    // As the PC's redirected output: the code page 852 bytes themselves.
    writeFully(output_, bytes, count);
    return;
  }
  ScreenBuffer buffer(output_, attributes_);
  cursor_.show(bytes, count, buffer);
}

Key WindowsConsole::readKey() {
  if (onConsole_ && keyboard_ != INVALID_HANDLE_VALUE) {
    return readConsoleKey();
  }
  return readStandardInputKey();
}

Key WindowsConsole::readConsoleKey() {
  for (;;) {
    Key key;
    if (keys_.next(key)) {
      return key;
    }
    if (breakMarked() || !waitForInput(keyboard_)) {
      return keyAfterNoInput();
    }
    INPUT_RECORD record;
    DWORD got = 0;
    if (ReadConsoleInputW(keyboard_, &record, 1, &got) == 0) {
      return keyOf(KeyKind::endOfInput);
    }
    if (got == 1 && record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      keys_.take({event.bKeyDown != 0, consoleKeyOf(event.wVirtualKeyCode),
                  static_cast<char16_t>(event.uChar.UnicodeChar), event.wRepeatCount});
    }
  }
}

void WindowsConsole::echo(const Key& key, LineInput& line) {
  if (!onConsole_) {
    return;
  }
  ScreenBuffer buffer(output_, attributes_);
  if (key.kind == KeyKind::enter) {
    cursor_.newLine(buffer);
    return;
  }
  char16_t units[2];
  std::size_t count = unitsOf(key, units);
  if (key.kind != KeyKind::character || count == 0 || line.count() == 0) {
    return;
  }
  TypedCharacter& last = line.at(line.count());
  if (key.columns == 0) {
    cursor_.join(units, count, last, buffer);
  } else {
    cursor_.echo(units, count, last, buffer);
  }
}

void WindowsConsole::eraseEchoed(LineInput& line) {
  if (!onConsole_) {
    return;
  }
  ScreenBuffer buffer(output_, attributes_);
  cursor_.erase(line.at(line.count()), buffer);
}

bool WindowsConsole::breakPending() {
  return breakMarked();
}

void WindowsConsole::discardTypeAhead() {
  keys_.reset();
  if (onConsole_ && keyboard_ != INVALID_HANDLE_VALUE) {
    FlushConsoleInputBuffer(keyboard_);
  }
}
