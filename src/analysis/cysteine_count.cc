#include "analysis/cysteine_count.h"

#include "frame/frame.h"
#include "frame/io_status.h"

std::int16_t cysteinesBeforeFirstCut(const ProteinSequence& sequence) {
  // The scan stays within the letters read: an R in the last position has no
  // neighbour and is no cut.
  std::int16_t count = 0;
  for (int i = 1; i <= sequence.length; ++i) {
    unsigned char letter = sequence.letters[i];
    if (letter == 'C') {
      ++count;
    }
    if (letter == 'R' && i < sequence.length &&
        (sequence.letters[i + 1] == 'A' || sequence.letters[i + 1] == 'V')) {
      break;
    }
  }
  return count;
}

void reportCysteineCount(Frame& frame, std::int16_t cysteineCount) {
  writeText(frame, frame.screen, "6. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  writeText(frame, frame.screen, "Az elso has\xA1t\xA0sig ");
  writeInteger(frame, frame.screen, cysteineCount);
  writeText(frame, frame.screen, " darab Cisztein van.");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
