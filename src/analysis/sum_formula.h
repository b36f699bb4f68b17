#pragma once

#include <cstdint>
#include <optional>

#include "data/amino_acid_table.h"
#include "data/protein_sequence.h"

struct Frame;

/// The atoms of a chain, one 32-bit sum per element.
struct Formula {
  std::int32_t carbon;    ///< C atoms
  std::int32_t hydrogen;  ///< H atoms
  std::int32_t oxygen;    ///< O atoms
  std::int32_t nitrogen;  ///< N atoms
  std::int32_t sulfur;    ///< S atoms
};

/// The atoms of the sequence's letters, each letter counted by the first entry
/// in the table's order that has it as its code, less one water (two H, one O)
/// per bond between neighbours. None when a letter has no entry.
std::optional<Formula> sumFormula(const AminoAcidTable& table, const ProteinSequence& sequence);

/// The title of section "4. feladat" on the screen and in the result file,
/// which the section shows before the sequence is loaded.
void reportSumFormulaTitle(Frame& frame);

/// The rest of section "4. feladat": the formula line on the screen and in the
/// result file, then an empty line on the screen. Without a formula, since a
/// letter has no entry to take its atoms from, the program stops with error 201.
void reportSumFormula(Frame& frame, const std::optional<Formula>& formula);
