#include "data/protein_sequence.h"

#include "frame/frame.h"
#include "frame/input_file.h"
#include "frame/io_status.h"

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
  }
  closeInputFile(frame);
  checkIoStatus(frame);
}
