#include "analysis/cysteine_count.h"

#include "frame/frame.h"
#include "frame/io_status.h"

void reportCysteineCount(Frame& frame, const ProteinSequence& sequence, SectionCounters& counters) {
  writeText(frame, frame.screen, "6. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);

  // The scan stays within the letters read: an R in the last position has no
  // neighbour and is no cut, and with no cut at all every C counts.
  counters.cysteineCount = 0;
  for (int i = 1; i <= sequence.length; ++i) {
    unsigned char letter = sequence.letters[i];
    if (letter == 'C') {
      ++counters.cysteineCount;
    }
    if (letter == 'R' && i < sequence.length &&
        (sequence.letters[i + 1] == 'A' || sequence.letters[i + 1] == 'V')) {
      break;
    }
  }

  writeText(frame, frame.screen, "Az elso has\xA1t\xA0sig ");
  writeInteger(frame, frame.screen, counters.cysteineCount);
  writeText(frame, frame.screen, " darab Cisztein van.");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
