#pragma once

#include <cassert>

/// A fixed array whose positions count from 1, as the program's data does.
template <typename Item, int Size>
struct PositionArray {
  static constexpr int kSize = Size;

  Item items[Size];  ///< position p is items[p - 1]

  Item& operator[](int position) {
    assert(position >= 1 && position <= Size);
    return items[position - 1];
  }
  const Item& operator[](int position) const {
    assert(position >= 1 && position <= Size);
    return items[position - 1];
  }
};
