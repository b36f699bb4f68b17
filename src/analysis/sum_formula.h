#pragma once

#include "data/amino_acid_table.h"
#include "data/protein_sequence.h"

struct Frame;

/// Section "4. feladat": loads the protein from "bsa.txt" and writes its sum
/// formula, less one water per peptide bond, on the screen and in the result
/// file. A letter that no entry has stops the program with error 201.
void reportSumFormula(Frame& frame, const AminoAcidTable& table, ProteinSequence& sequence);
