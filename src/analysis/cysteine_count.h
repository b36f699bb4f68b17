#pragma once

#include <cstdint>

#include "data/protein_sequence.h"

struct Frame;

/// The cysteines (C) ahead of the first R that is followed by an A or a V;
/// every C of the sequence when no such R stands among its letters.
std::int16_t cysteinesBeforeFirstCut(const ProteinSequence& sequence);

/// Section "6. feladat": the title and the line with `cysteineCount`, on the screen.
void reportCysteineCount(Frame& frame, std::int16_t cysteineCount);
