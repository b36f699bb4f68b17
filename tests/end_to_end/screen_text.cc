/*
 * Turns program bytes into the text a terminal should show, and makes byte strings readable in
 * test failures. Screen text maps each code page 852 byte to a character and encodes it as UTF-8.
 * The difference report escapes its excerpts, so control bytes cannot disturb the test log.
 */
#include "screen_text.h"

#include "platform/code_page_852.h"

std::string utf8(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80) {
    bytes += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    bytes += static_cast<char>(0xC0 | (code_point >> 6));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+2190 takes this branch and gives E2 86 90.
    bytes += static_cast<char>(0xE0 | (code_point >> 12));
    bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code_point >> 18));
    bytes += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return bytes;
}

std::string screenText(std::string_view code_page_852_bytes) {
  std::string shown;
  for (char c : code_page_852_bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Bell, backspace, line feed and carriage return stay controls; other control bytes become
    // glyphs.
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
    // The backslash is escaped too, as \x5C, so a literal "\x" in the input cannot pass for an
    // escape.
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
  // If one text is a prefix of the other, this stops at the shorter length.
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  constexpr std::size_t kContext = 40;
  // Never past either end, so substr cannot throw; a difference at 100 shows bytes 60 to 139.
  const std::size_t from = at > kContext ? at - kContext : 0;
  return "first difference at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) +
         " (expected " + std::to_string(expected.size()) + ")\n  actual:   ..." +
         visibleBytes(actual.substr(from, 2 * kContext)) + "\n  expected: ..." +
         visibleBytes(expected.substr(from, 2 * kContext));
}
