/*
 * Repeats DOS write requests until all bytes are taken or one fails, and leaves the end of the run
 * to `endDosProcess`.
 */
#include "platform/dos/dos_process.h"

#include <cstdint>

#include "platform/dos/dos_interrupts.h"
#include "platform/dos/real_mode_calls.h"

void DosProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  while (count > 0) {
    Registers registers = {0x4000, 1, static_cast<std::uint16_t>(count), offsetOf(bytes)};
    // A full disk takes 0 bytes without setting carry; going on would loop forever.
    if (callInterrupt<0x21>(registers) || registers.ax == 0) {
      return;
    }
    bytes += registers.ax;
    count -= registers.ax;
  }
}

void DosProcess::exit(int code) {
  endDosProcess(static_cast<std::uint8_t>(code));
}
