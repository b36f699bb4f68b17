#pragma once

#include <string>

#include "platform/console.h"

/// A key written short, for comparing sequences of keys: a character as its
/// bytes, "<" for ignored, "B" for backspace, "E" for enter, "$" for the end of input.
inline std::string describe(const Key& key) {
  switch (key.kind) {
    case KeyKind::character:
      return {reinterpret_cast<const char*>(key.bytes), key.length};
    case KeyKind::ignored:
      return "<";
    case KeyKind::backspace:
      return "B";
    case KeyKind::enter:
      return "E";
    case KeyKind::endOfInput:
      return "$";
  }
  return "?";
}
