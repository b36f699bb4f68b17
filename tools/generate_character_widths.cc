// Writes the ranges of code points that a terminal shows two columns wide, as
// the C library's wcwidth() in its C.UTF-8 locale gives them, in the form of
// src/platform/pc_console/character_width.cc's table:
//
//   g++ -std=c++20 -O2 -o generate-character-widths tools/generate_character_widths.cc
//   ./generate-character-widths
#include <clocale>
#include <cstdio>
#include <cwchar>

int main() {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fputs("no C.UTF-8 locale\n", stderr);
    return 1;
  }
  long first = -1;
  for (long code = 0; code <= 0x110000; ++code) {
    bool wide = code < 0x110000 && wcwidth(static_cast<wchar_t>(code)) == 2;
    if (wide && first < 0) {
      first = code;
    } else if (!wide && first >= 0) {
      std::printf("    {0x%04lX, 0x%04lX},\n", first, code - 1);
      first = -1;
    }
  }
  return 0;
}
