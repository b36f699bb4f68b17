#include "platform/dos/dos_error_numbers.h"

#include <gtest/gtest.h>

TEST(ErrorNumberFromDos, PassesDosCodesOnAndMapsDeviceFailuresAndAFullDisk) {
  struct Case {
    std::uint16_t dosError;  ///< AX with the carry flag
    int criticalError;       ///< what int 24h noted; -1 when it was not called
    ErrorNumber expected;
  };
  const Case cases[] = {
      // DOS's own codes, unchanged.
      {1, -1, 1},    // invalid function
      {2, -1, 2},    // file not found
      {3, -1, 3},    // path not found
      {4, -1, 4},    // too many open files
      {5, -1, 5},    // access denied
      {6, -1, 6},    // invalid handle
      {32, -1, 32},  // sharing violation
      {80, -1, 80},  // file exists
      // A disk that is full, as a short write is.
      {39, -1, 101},
      // A device failure answered "fail": 150 plus the critical error's number.
      {83, 0, 150},   // write-protected disk
      {83, 2, 152},   // drive not ready
      {83, 12, 162},  // general failure
      {83, 15, 165},  // invalid disk change, the last of them
      // The number counts, whatever code the request then gave.
      {5, 2, 152},
      // "Fail" with no number noted, a number beyond DOS's, and no code at all.
      {83, -1, 162},
      {83, 16, 162},
      {0, -1, 162},
      {0x8000, -1, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumberFromDos(c.dosError, c.criticalError), c.expected)
        << "DOS error " << c.dosError << ", critical error " << c.criticalError;
  }
}
