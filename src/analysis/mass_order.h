#pragma once

#include "data/amino_acid_table.h"

struct Frame;

/// Section "3. feladat": the 20 amino acids by increasing mass, on the screen
/// and in the result file. Sorts the table in place and leaves it so.
void reportMassOrder(Frame& frame, AminoAcidTable& table);
