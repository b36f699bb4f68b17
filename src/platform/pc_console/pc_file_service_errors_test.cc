#include "platform/pc_console/pc_file_service_errors.h"

#include <gtest/gtest.h>

TEST(ErrorNumberFromSystemError, MapsEachFailureOntoThePcFileServiceNumber) {
  struct Case {
    unsigned long error;  ///< the system's code, by its documented value
    ErrorNumber expected;
  };
  const Case cases[] = {
      // The file service's own numbers pass unchanged.
      {1, 1},    // ERROR_INVALID_FUNCTION
      {2, 2},    // ERROR_FILE_NOT_FOUND
      {3, 3},    // ERROR_PATH_NOT_FOUND
      {4, 4},    // ERROR_TOO_MANY_OPEN_FILES
      {5, 5},    // ERROR_ACCESS_DENIED
      {6, 6},    // ERROR_INVALID_HANDLE
      {18, 18},  // ERROR_NO_MORE_FILES, right below the critical errors
      {32, 32},  // ERROR_SHARING_VIOLATION, right above them
      {33, 33},  // ERROR_LOCK_VIOLATION
      {80, 80},  // ERROR_FILE_EXISTS
      {87, 87},  // ERROR_INVALID_PARAMETER
      {99, 99},
      // The critical errors: 150 plus their distance from the first of them.
      {19, 150},  // ERROR_WRITE_PROTECT
      {20, 151},  // ERROR_BAD_UNIT
      {21, 152},  // ERROR_NOT_READY
      {23, 154},  // ERROR_CRC
      {27, 158},  // ERROR_SECTOR_NOT_FOUND
      {31, 162},  // ERROR_GEN_FAILURE
      // No room for what was written.
      {39, 101},    // ERROR_HANDLE_DISK_FULL, below 100 though it is
      {112, 101},   // ERROR_DISK_FULL
      {223, 101},   // ERROR_FILE_TOO_LARGE
      {1295, 101},  // ERROR_DISK_QUOTA_EXCEEDED
      // Every other code is a general failure.
      {0, 162},
      {100, 162},   // ERROR_TOO_MANY_SEMAPHORES, the first the PC did not have
      {123, 162},   // ERROR_INVALID_NAME
      {995, 162},   // ERROR_OPERATION_ABORTED
      {1816, 162},  // ERROR_NOT_ENOUGH_QUOTA, of memory rather than of the disk
      {0xFFFFFFFFUL, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumberFromSystemError(c.error), c.expected) << "system error " << c.error;
  }
}
