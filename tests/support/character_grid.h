#pragma once

#include <string>
#include <vector>

/// A grid of characters with a cursor; going down from the bottom row scrolls it up.
struct CharacterGrid {
  CharacterGrid(int width, int height)
      : width(width), height(height), rows(height, std::u32string(width, U' ')) {}

  /// The cursor one row down, in the same column; on the bottom row the grid scrolls up
  /// instead, and the new bottom row is blank.
  void down() {
    if (row + 1 < height) {
      ++row;
      return;
    }
    rows.erase(rows.begin());
    rows.emplace_back(width, U' ');
  }

  int width;                         ///< columns
  int height;                        ///< rows
  std::vector<std::u32string> rows;  ///< the characters, by row
  int row = 0;                       ///< the cursor's row
  int column = 0;                    ///< the cursor's column
};
