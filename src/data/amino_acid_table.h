#pragma once

#include <cstdint>

#include "data/position_array.h"
#include "frame/text.h"

struct Frame;

/// One amino acid: its name, its one-letter code, its atoms and its mass.
/// A plain value, copied and exchanged as a whole.
struct AminoAcid {
  Text name;              ///< as read, code page 852 bytes
  unsigned char code;     ///< the one-letter code
  std::int16_t carbon;    ///< number of C atoms
  std::int16_t hydrogen;  ///< number of H atoms
  std::int16_t oxygen;    ///< number of O atoms
  std::int16_t nitrogen;  ///< number of N atoms
  std::int16_t sulfur;    ///< number of S atoms
  std::int16_t mass;      ///< relative molecular mass, set by `computeMasses`
};

/// The 20 amino acids at positions 1 to 20; every position is always in use.
using AminoAcidTable = PositionArray<AminoAcid, 20>;

/// The file that `loadAminoAcidTable` reads.
constexpr const char* kAminoAcidFileName = "aminosav.txt";

/// Fills every field but `mass` of all 20 entries from "aminosav.txt":
/// 7 lines per entry, 140 lines in all, whatever the file holds.
void loadAminoAcidTable(Frame& frame, AminoAcidTable& table);

/// Sets every entry's mass from its atoms, in 16-bit arithmetic that wraps.
void computeMasses(AminoAcidTable& table);
