#pragma once

#include <cstdint>

#include "data/protein_sequence.h"

struct Frame;

/// A run of positions that a cut letter closes.
struct Fragment {
  std::int16_t length;  ///< number of positions; 0 when no cut letter closed one
  std::int16_t start;   ///< its first position; 1 when the length is 0
  std::int16_t end;     ///< its cut letter's position; 0 when the length is 0
};

/// The longest fragment when the chain is cut after every F, W and Y; the
/// first of equally long ones. The letters after the last cut are no fragment.
Fragment longestFragment(const ProteinSequence& sequence);

/// Section "5. feladat": the title, the fragment's length, start and end, and
/// an empty line, on the screen.
void reportLongestFragment(Frame& frame, const Fragment& fragment);
