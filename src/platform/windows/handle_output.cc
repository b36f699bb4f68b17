/*
 * Repeats WriteFile until all bytes are out, with one OutputWrite spanning the whole loop.
 */
#include "platform/windows/handle_output.h"

#include "platform/windows/control_handler.h"

void writeFully(HANDLE handle, const unsigned char* bytes, std::size_t count) {
  OutputWrite write;
  while (count > 0) {
    DWORD written = 0;
    // Success with nothing written would otherwise loop for ever.
    if (WriteFile(handle, bytes, static_cast<DWORD>(count), &written, nullptr) == 0 ||
        written == 0) {
      return;
    }
    bytes += written;
    count -= written;
  }
}
