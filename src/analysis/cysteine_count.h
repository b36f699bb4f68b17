#pragma once

#include "analysis/section_counters.h"
#include "data/protein_sequence.h"

struct Frame;

/// Section "6. feladat": the cysteines (C) ahead of the first R that is
/// followed by an A or a V, on the screen. Without such a place, every C.
void reportCysteineCount(Frame& frame, const ProteinSequence& sequence, SectionCounters& counters);
