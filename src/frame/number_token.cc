#include "frame/number_token.h"

namespace {

/// A hexadecimal digit's value, or -1.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

}  // namespace

bool parseNumberToken(std::string_view token, std::int32_t& value) {
  std::size_t i = 0;
  const std::size_t length = token.size();
  bool negative = false;
  if (i < length && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  std::uint32_t magnitude = 0;
  if (i < length && token[i] == '$') {
    ++i;
    if (i == length) {
      return false;
    }
    int significantDigits = 0;
    for (; i < length; ++i) {
      int digit = hexDigitValue(token[i]);
      if (digit < 0) {
        return false;
      }
      if (magnitude != 0 || digit != 0) {
        ++significantDigits;
      }
      if (significantDigits > 8) {
        return false;
      }
      magnitude = magnitude << 4 | static_cast<std::uint32_t>(digit);
    }
    // The 32 bits are a two's-complement value, which a "-" then negates.
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
  }
  if (i == length) {
    return false;
  }
  // Decimal: up to 2^31 - 1, or 2^31 with a minus sign.
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  for (; i < length; ++i) {
    // Every byte below '0' wraps round to a large value.
    const std::uint32_t digit = static_cast<unsigned char>(token[i]) - std::uint32_t{'0'};
    if (digit > 9) {
      return false;
    }
    if (magnitude > (limit - digit) / 10) {
      return false;
    }
    magnitude = magnitude * 10 + digit;
  }
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}
