#pragma once

#include <cstdint>
#include <string_view>

#include "platform/control_bytes.h"

/// The most bytes that a text holds: as many as its length can count.
inline constexpr std::uint8_t kLongestText = 255;

/// A text of 0 to `kLongestText` bytes, as the input files give it and the
/// sinks take it: code page 852 bytes, never translated.
struct Text {
  std::uint8_t length;                ///< bytes in use
  unsigned char bytes[kLongestText];  ///< the bytes themselves; those after `length` mean nothing

  /// The bytes in use, for comparing and writing.
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), length}; }
};
