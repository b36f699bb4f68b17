#pragma once

#include <cstdint>

#include "data/amino_acid_table.h"

/// The table position that belongs to each byte as a one-letter code: the
/// first entry with that code in the table's order when the index was made.
/// Looking a letter up costs one step, where a scan of the table costs twenty.
struct AminoAcidIndex {
  std::int8_t positions[256];  ///< by byte value; 0 for a byte that no entry has as its code
};

/// The index of `table` in its current order. Made once the table is in its
/// final order, since it does not follow later moves.
AminoAcidIndex indexAminoAcids(const AminoAcidTable& table);

/// The position of the first entry, in the order that `index` was made in,
/// whose code is `letter`; 0 when no entry has it.
inline std::int16_t findAminoAcid(const AminoAcidIndex& index, unsigned char letter) {
  return index.positions[letter];
}
