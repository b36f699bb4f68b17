#pragma once

#include "data/amino_acid_table.h"

struct Frame;

/// Sorts the table in place by increasing mass: a selection sort with
/// exchange. Only a strictly lighter entry replaces the minimum, and an
/// exchange can carry an entry past others of equal mass: the order that this
/// leaves among equal masses is the listing's, and the one that later lookups see.
void sortByMass(AminoAcidTable& table);

/// Section "3. feladat": the title, one line "name mass" per entry in the
/// table's order, and an empty line, each on the screen and then in the result file.
void reportMassOrder(Frame& frame, const AminoAcidTable& table);
