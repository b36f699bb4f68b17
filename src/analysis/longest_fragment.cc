#include "analysis/longest_fragment.h"

#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

bool isCutLetter(unsigned char letter) {
  return letter == 'F' || letter == 'W' || letter == 'Y';
}

}  // namespace

void reportLongestFragment(Frame& frame, const ProteinSequence& sequence,
                           SectionCounters& counters) {
  writeText(frame, frame.screen, "5. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);

  // Only a fragment closed by a cut letter counts; the tail after the last one
  // does not. A fragment as long as the best so far does not replace it, and
  // the end keeps its start-up value 0 when no cut letter comes.
  std::int16_t runLength = 0;
  std::int16_t bestLength = 0;
  for (int i = 1; i <= sequence.length; ++i) {
    ++runLength;
    if (isCutLetter(sequence.letters[i])) {
      if (runLength > bestLength) {
        bestLength = runLength;
        counters.fragmentEnd = static_cast<std::int16_t>(i);
      }
      runLength = 0;
    }
  }
  counters.fragmentStart = static_cast<std::int16_t>(counters.fragmentEnd - bestLength + 1);

  writeText(frame, frame.screen, "hossza: ");
  writeInteger(frame, frame.screen, bestLength);
  writeText(frame, frame.screen, "; kezdet helye: ");
  writeInteger(frame, frame.screen, counters.fragmentStart);
  writeText(frame, frame.screen, "; v\x82g helye: ");
  writeInteger(frame, frame.screen, counters.fragmentEnd);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
