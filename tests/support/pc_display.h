#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_console/code_page_852.h"
#include "support/character_grid.h"

/// The PC's display, the behaviour that the program's screen must match on every platform:
/// BEL beeps, BS moves left unless in the leftmost column, LF moves down in the same column, CR
/// to the leftmost one, and every other byte shows as its code page 852 character; after the
/// rightmost column the cursor moves on at once to the start of the next row. Written apart
/// from the program's own model of these rules, so that the tests check that model against it.
struct PcDisplay : CharacterGrid {
  using CharacterGrid::CharacterGrid;

  void show(std::string_view codePage852Bytes) {
    for (char c : codePage852Bytes) {
      const auto byte = static_cast<unsigned char>(c);
      switch (byte) {
        case 0x07:
          ++beeps;
          break;
        case 0x08:
          if (column > 0) {
            --column;
          }
          break;
        case 0x0A:
          down();
          break;
        case 0x0D:
          column = 0;
          break;
        default:
          rows[row][column] = codePage852Character(byte);
          if (++column == width) {
            column = 0;
            down();
          }
      }
    }
  }

  int beeps = 0;  ///< the BEL bytes shown
};

/// One pass of the screen buffer with random bytes: up to 128 of them, the four that move the
/// cursor and the other control bytes far more often than chance would give them, and half the
/// time a CR LF at the end.
inline std::string randomPass(std::mt19937& random) {
  const unsigned char moving[] = {0x07, 0x08, 0x0A, 0x0D};
  std::string bytes;
  int length = static_cast<int>(random() % 129);
  for (int i = 0; i < length; ++i) {
    unsigned kind = random() % 10;
    bytes += static_cast<char>(kind < 3   ? moving[random() % 4]
                               : kind < 4 ? random() % 0x20
                                          : random() % 256);
  }
  if (random() % 2 == 0) {
    bytes += "\r\n";
  }
  return bytes;
}
