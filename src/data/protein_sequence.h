#pragma once

#include <cstdint>

#include "data/position_array.h"

struct Frame;

/// The protein's residue letters, one byte each, at positions 1 to 1000.
struct ProteinSequence {
  static constexpr int kLongest = 1000;

  PositionArray<unsigned char, kLongest> letters;  ///< the letters read; 0 after the last one
  std::int16_t length;                             ///< the number of letters read, 0 to 1000
};

/// The file that `loadProteinSequence` reads.
constexpr const char* kProteinFileName = "bsa.txt";

/// Reads the first byte of every line of "bsa.txt" up to its end or its
/// first Ctrl-Z. A 1001st letter stops the program with error 201.
void loadProteinSequence(Frame& frame, ProteinSequence& sequence);
