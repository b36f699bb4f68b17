// Writes the character sets of one byte per character that the C library's
// iconv knows, as tables of how each code page 852 byte shows in each of them,
// for src/platform/posix/iconv_character_sets.cc. Reads the names, one per line
// with iconv's "//" after each, on standard input:
//
//   iconv -l | generate-iconv-character-sets > iconv_character_set_data.inc
//
// as the POSIX build does in its build directory. A program linked statically
// cannot load iconv's converters soundly at run time, so it takes them from
// here, as they were when it was built.
#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc_console/character_set.h"
#include "platform/pc_console/code_page_852.h"

namespace {

/// How each byte reads in one set: a code point, or none for a byte that is
/// no character of its own.
using Decoding = std::array<std::optional<char32_t>, 256>;

/// What the program needs of one set: the byte that shows each code page 852
/// byte there (0 where the set lacks the character), and the typed characters.
struct Table {
  std::array<unsigned char, 256> shown;
  std::array<unsigned char, 16> typed;
  bool operator<(const Table& other) const {
    return shown != other.shown ? shown < other.shown : typed < other.typed;
  }
};

bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

/// The set's reading of each single byte; none when the set is not one of one
/// byte per character, or does not keep ASCII as it is.
std::optional<Decoding> decodingOf(const std::string& name) {
  iconv_t converter = iconv_open("UCS-4LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return std::nullopt;
  }
  Decoding decoding;
  bool usable = true;
  for (int byte = 0; byte < 256 && usable; ++byte) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    unsigned char out[16];
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    size_t produced = sizeof out - outLeft;
    if (result == static_cast<size_t>(-1) && errno == EINVAL) {
      usable = false;  // the start of a longer sequence: a set of several bytes per character
    } else if (result != static_cast<size_t>(-1) && inLeft == 0 && produced == 4) {
      decoding[byte] = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }
    if (byte < 0x80 && decoding[byte] != static_cast<char32_t>(byte)) {
      usable = false;  // not ASCII below 0x80: no terminal of ours
    }
  }
  iconv_close(converter);
  if (!usable) {
    return std::nullopt;
  }
  return decoding;
}

Table tableOf(const Decoding& decoding) {
  Table table{};
  for (int byte = 0; byte < 256; ++byte) {
    char32_t character = codePage852Character(static_cast<unsigned char>(byte));
    for (int shown = 0x20; shown < 256; ++shown) {
      // Never a control byte of the terminal, whatever the set says it is.
      if (shown != 0x7F && decoding[shown] == character && !isControl(character)) {
        table.shown[byte] = static_cast<unsigned char>(shown);
        break;
      }
    }
  }
  for (int byte = 0x80; byte < 256; ++byte) {
    if (decoding[byte] && !isControl(*decoding[byte])) {
      table.typed[(byte - 0x80) / 8] |= static_cast<unsigned char>(1 << (byte % 8));
    }
  }
  return table;
}

}  // namespace

int main() {
  // The program holds each name in 24 bytes, its ending 0 among them.
  constexpr std::size_t kLongestName = 23;
  std::map<Table, int> tableNumbers;
  std::vector<const Table*> tables;
  std::map<std::string, int> names;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::string name = line.substr(0, line.find('/'));
    // The name as the program compares it.
    LooseCodesetName looseForm;
    if (name.empty() || !looseCodesetName(name.data(), name.size(), looseForm) ||
        looseForm.length > kLongestName) {
      continue;
    }
    std::string loose(looseForm.text, looseForm.length);
    if (names.contains(loose)) {
      continue;
    }
    std::optional<Decoding> decoding = decodingOf(name);
    if (!decoding) {
      continue;
    }
    auto [found, added] =
        tableNumbers.emplace(tableOf(*decoding), static_cast<int>(tableNumbers.size()));
    if (added) {
      tables.push_back(&found->first);
    }
    names[loose] = found->second;
  }
  if (names.empty()) {
    std::cerr << "no character sets: is iconv -l on standard input?\n";
    return 1;
  }
  std::printf("// Written by tools/generate_iconv_character_sets.cc; do not edit.\n");
  std::printf("constexpr IconvCharacterSetName kIconvCharacterSetNames[] = {\n");
  for (const auto& [name, number] : names) {
    std::printf("    {\"%s\", %d},\n", name.c_str(), number);
  }
  std::printf("};\nconstexpr IconvCharacterSetTable kIconvCharacterSetTables[] = {\n");
  for (const Table* table : tables) {
    std::printf("    {{");
    for (unsigned char byte : table->shown) {
      std::printf("%d,", byte);
    }
    std::printf("}, {{");
    for (unsigned char bits : table->typed) {
      std::printf("%d,", bits);
    }
    std::printf("}}},\n");
  }
  std::printf("};\n");
  return 0;
}
