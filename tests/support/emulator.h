#pragma once

// What the tests need to know of an emulator that runs the target's code on a build machine of
// another architecture, such as qemu's user mode: a test of what the emulator does not pass on
// as the target's own system would is skipped there, with its reason.

#include <iconv.h>

/// Whether the tests run the target's code under an emulator.
#ifdef PROTEIN_REPORT_UNDER_EMULATOR
inline constexpr bool kUnderEmulator = true;
#else
inline constexpr bool kUnderEmulator = false;
#endif

/// Why a test that compares with the system's iconv is skipped under the emulator.
inline constexpr const char* kNoTargetConverters =
    "the target's C library has no iconv converters on this machine: Debian's cross packages "
    "leave them out, and the build machine's own cannot be loaded";

/// Whether the system's iconv converts from one set to the other.
inline bool systemConverts(const char* to, const char* from) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return false;
  }
  iconv_close(converter);
  return true;
}
