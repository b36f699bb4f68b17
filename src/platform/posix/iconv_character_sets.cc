#include "platform/posix/iconv_character_sets.h"

#include <cstdint>
#include <string_view>

namespace {

/// A set's name, in its loose form, and its table. The name is held in place,
/// not pointed to, so that the program needs no relocation for it at start-up.
struct IconvCharacterSetName {
  char name[24];        ///< the loose name, ended by 0
  std::uint16_t table;  ///< index into kIconvCharacterSetTables
};

/// One set: the byte that shows each code page 852 byte (0 where the set
/// lacks the character), and its typed characters.
struct IconvCharacterSetTable {
  unsigned char shown[256];  ///< by code page 852 byte
  TypedCharacters typed;     ///< the bytes from 0x80 up that are characters
};

#include "iconv_character_set_data.inc"

}  // namespace

bool iconvCharacterSetOf(const LooseCodesetName& name, DisplayTable& display,
                         TypedCharacters& typed) {
  std::string_view wanted(name.text, name.length);
  for (const IconvCharacterSetName& known : kIconvCharacterSetNames) {
    if (wanted != known.name) {
      continue;
    }
    const IconvCharacterSetTable& table = kIconvCharacterSetTables[known.table];
    for (int byte = 0; byte < 256; ++byte) {
      unsigned char shown = table.shown[byte];
      display.entries[byte] = {1, {shown != 0 ? shown : static_cast<unsigned char>('?'), 0, 0}};
    }
    typed = table.typed;
    return true;
  }
  return false;
}
