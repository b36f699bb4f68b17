#include "data/protein_sequence.h"

#include "frame/frame.h"
#include "frame/io_status.h"
#include "frame/one_letter_lines.h"

void loadProteinSequence(Frame& frame, ProteinSequence& sequence) {
  openInputFile(frame, kProteinFileName);
  checkIoStatus(frame);
  sequence.length = 0;
  for (;;) {
    bool ended = atEnd(frame);
    checkIoStatus(frame);
    if (ended) {
      break;
    }
    if (sequence.length == ProteinSequence::kLongest) {
      // The sequence holds no more; nothing is written past it.
      failureStop(frame, kValueOutOfRange);
    }
    ++sequence.length;
    sequence.letters[sequence.length] = readChar(frame);
    skipLine(frame);
    checkIoStatus(frame);
    // The lines of one letter and a line end that the block already holds
    // need no end test and no check: nothing is read from the file for them.
    if (sequence.length < ProteinSequence::kLongest) {
      sequence.length = static_cast<std::int16_t>(
          sequence.length + readOneLetterLines(frame, &sequence.letters[sequence.length + 1],
                                               ProteinSequence::kLongest - sequence.length));
    }
  }
  closeInputFile(frame);
  checkIoStatus(frame);
}
