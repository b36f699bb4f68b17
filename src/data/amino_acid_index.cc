#include "data/amino_acid_index.h"

AminoAcidIndex indexAminoAcids(const AminoAcidTable& table) {
  AminoAcidIndex index{};
  // From the last position to the first, so that of entries sharing a code
  // the one nearest to position 1 is the one left in the index.
  for (int position = AminoAcidTable::kSize; position >= 1; --position) {
    index.positions[table[position].code] = static_cast<std::int8_t>(position);
  }
  return index;
}
