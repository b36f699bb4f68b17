#pragma once

#include "analysis/section_counters.h"
#include "data/protein_sequence.h"

struct Frame;

/// Section "5. feladat": the longest fragment when the chain is cut after
/// every F, W and Y, by length, start and end, on the screen.
void reportLongestFragment(Frame& frame, const ProteinSequence& sequence,
                           SectionCounters& counters);
