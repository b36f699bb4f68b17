#pragma once

#include "frame/input_file.h"
#include "frame/report_sink.h"
#include "platform/error_numbers.h"
#include "platform/platform.h"

/// The program frame: what every step reads and writes through, and the
/// status of all its input and output. Zero-filled it is the state at start-up.
struct Frame {
  Platform platform;      ///< the console, the files and the process beneath the program
  ErrorNumber ioStatus;   ///< number of the first failed input or output step; 0 while none has
  ReportSink screen;      ///< the console display
  ReportSink resultFile;  ///< "eredmeny.txt"
  InputFile inputFile;    ///< the input text file that a loader reads
  LineInput line;         ///< what is typed in the final wait, which the console echoes
};
