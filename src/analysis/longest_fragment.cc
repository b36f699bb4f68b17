#include "analysis/longest_fragment.h"

#include <array>

#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

/// Whether each byte is a cut letter: F, W or Y, the capitals only. One look
/// per letter, where the three comparisons would cost more.
constexpr std::array<bool, 256> kCutLetters = [] {
  std::array<bool, 256> cut{};
  cut['F'] = cut['W'] = cut['Y'] = true;
  return cut;
}();

}  // namespace

Fragment longestFragment(const ProteinSequence& sequence) {
  // A fragment as long as the best so far does not replace it, and without
  // any cut letter the end stays 0, so the start is 1.
  std::int16_t lastCut = 0;
  Fragment best{};
  for (int i = 1; i <= sequence.length; ++i) {
    if (kCutLetters[sequence.letters[i]]) {
      auto length = static_cast<std::int16_t>(i - lastCut);
      if (length > best.length) {
        best.length = length;
        best.end = static_cast<std::int16_t>(i);
      }
      lastCut = static_cast<std::int16_t>(i);
    }
  }
  best.start = static_cast<std::int16_t>(best.end - best.length + 1);
  return best;
}

void reportLongestFragment(Frame& frame, const Fragment& fragment) {
  writeText(frame, frame.screen, "5. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  writeText(frame, frame.screen, "hossza: ");
  writeInteger(frame, frame.screen, fragment.length);
  writeText(frame, frame.screen, "; kezdet helye: ");
  writeInteger(frame, frame.screen, fragment.start);
  writeText(frame, frame.screen, "; v\x82g helye: ");
  writeInteger(frame, frame.screen, fragment.end);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  endLine(frame, frame.screen);
  checkIoStatus(frame);
}
