// Writes the tables of src/platform/pc_console/character_width.cc: the ranges
// of code points that a terminal shows two columns wide, and those that it
// shows in no column of their own (combining marks, zero-width joiners and
// spaces, the other format characters), as the C library's wcwidth() in its
// C.UTF-8 locale gives them (2 and 0):
//
//   g++ -std=c++20 -O2 -o generate-character-widths tools/generate_character_widths.cc
//   ./generate-character-widths
#include <clocale>
#include <cstdio>
#include <cwchar>

namespace {

/// Prints the table `name` of the code points from U+0001 up whose wcwidth() is `columns`.
void printTable(const char* name, int columns) {
  std::printf("constexpr CodePointRange %s[] = {\n", name);
  long first = -1;
  for (long code = 1; code <= 0x110000; ++code) {
    bool inTable = code < 0x110000 && wcwidth(static_cast<wchar_t>(code)) == columns;
    if (inTable && first < 0) {
      first = code;
    } else if (!inTable && first >= 0) {
      std::printf("    {0x%04lX, 0x%04lX},\n", first, code - 1);
      first = -1;
    }
  }
  std::printf("};\n");
}

}  // namespace

int main() {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fputs("no C.UTF-8 locale\n", stderr);
    return 1;
  }
  printTable("kWideCharacters", 2);
  std::printf("\n");
  printTable("kZeroWidthCharacters", 0);
  return 0;
}
