/*
 * Turns program output into text for comparisons and failure messages: code page 852 bytes into
 * UTF-8, or raw bytes into escaped ASCII, which also serves to show where two byte strings part.
 */
#include "support/screen_text.h"

#include "platform/pc_console/code_page_852.h"

std::string screenText(std::string_view codePage852Bytes) {
  std::string shown;
  for (char c : codePage852Bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x07 || byte == 0x08 || byte == 0x0A || byte == 0x0D) {
      shown += c;
    } else {
      shown += utf8(codePage852Character(byte));
    }
  }
  return shown;
}

std::string visibleBytes(std::string_view bytes) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string visible;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as \x5C, so that one in the result can only begin an escape.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      visible += c;
    } else {
      visible += "\\x";
      visible += kHexDigits[byte >> 4];
      visible += kHexDigits[byte & 0x0F];
    }
  }
  return visible;
}

std::string firstDifference(std::string_view actual, std::string_view expected) {
  if (actual == expected) {
    return "";
  }
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  constexpr std::size_t kContext = 40;
  // A difference at byte 100 shows bytes 60 to 139. If one string is a prefix of the other, at is
  // the shorter length, so from lies within both and substr cannot throw.
  const std::size_t from = at > kContext ? at - kContext : 0;
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) +
         " (expected " + std::to_string(expected.size()) + ")\n  actual:   ..." +
         visibleBytes(actual.substr(from, 2 * kContext)) + "\n  expected: ..." +
         visibleBytes(expected.substr(from, 2 * kContext));
}
