/*
 * Checks the code page's table of characters in two halves. Bytes from 0x80 up must agree with the
 * system's iconv, while the glyphs of the control bytes are compared with a string of them in byte
 * order, and printable ASCII must map to itself.
 */
#include "platform/pc_console/code_page_852.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>

#include "support/emulator.h"

namespace {

/// What iconv_open gives when it cannot convert.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

/// The PC's glyphs for 0x01 to 0x1F, as UTF-8, in byte order.
constexpr char kControlGlyphs[] = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";

/// Decodes well-formed UTF-8 into code points.
std::u32string codePointsOf(const char* utf8) {
  std::u32string points;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    // The lead byte tells how many bytes follow, and the mask 0x3F >> extra keeps its payload
    // bits. For ☺, 0xE2 0x98 0xBA, two follow: 0x02, 0x18 and 0x3A join to U+263A.
    int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? *p : (*p & (0x3F >> extra));
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      point = (point << 6) | (*p & 0x3F);
    }
    points.push_back(point);
  }
  return points;
}

}  // namespace

TEST(CodePage852, UpperHalfMatchesTheSystemsConverter) {
  if (kUnderEmulator && !systemConverts("UTF-32LE", "IBM852")) {
    GTEST_SKIP() << kNoTargetConverters;
  }
  // Naming the byte order keeps iconv from putting a byte order mark in front, so `out` holds just
  // the one character.
  iconv_t converter = iconv_open("UTF-32LE", "IBM852");
  ASSERT_NE(converter, kNoConverter) << "the system's iconv lacks IBM852";
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft), static_cast<size_t>(-1))
        << "byte " << byte << ": errno " << errno;
    // The lowest byte comes first. The top one is widened to char32_t because a shift by 24 could
    // overflow a signed int.
    char32_t expected =
        out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    EXPECT_EQ(static_cast<unsigned>(codePage852Character(static_cast<unsigned char>(byte))),
              static_cast<unsigned>(expected))
        << "byte 0x" << std::hex << byte;
  }
  iconv_close(converter);
}

TEST(CodePage852, LowerHalfShowsThePcGlyphsForControlBytes) {
  std::u32string glyphs = codePointsOf(kControlGlyphs);
  // Guards the index `byte - 1` below, which runs from 0 to 30.
  ASSERT_EQ(glyphs.size(), 31u);
  EXPECT_EQ(codePage852Character(0x00), U' ');
  for (int byte = 0x01; byte <= 0x1F; ++byte) {
    EXPECT_EQ(codePage852Character(static_cast<unsigned char>(byte)), glyphs[byte - 1])
        << "byte 0x" << std::hex << byte;
  }
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    EXPECT_EQ(codePage852Character(static_cast<unsigned char>(byte)), static_cast<char32_t>(byte));
  }
  EXPECT_EQ(codePage852Character(0x7F), U'\u2302');  // the house
  EXPECT_EQ(codePage852Character(0x1B), U'\u2190');  // ESC: the left arrow
}
