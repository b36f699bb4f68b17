#include "platform/windows/windows_error_numbers.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(ErrorNumberFromSystemError, MapsEachFailureOntoThePcFileServiceNumber) {
  struct Case {
    DWORD error;
    ErrorNumber expected;
  };
  const Case cases[] = {
      // The file service's own numbers pass unchanged.
      {ERROR_FILE_NOT_FOUND, 2},
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_INVALID_HANDLE, 6},
      // A full disk.
      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_DISK_FULL, 101},
      // The critical errors: 150 plus their distance from the first of them.
      {ERROR_WRITE_PROTECT, 150},
      {ERROR_BAD_UNIT, 151},
      {ERROR_NOT_READY, 152},
      {ERROR_CRC, 154},
      {ERROR_SECTOR_NOT_FOUND, 158},
      {ERROR_GEN_FAILURE, 162},
      // Every other failure is a general failure, those next to the ranges included.
      {ERROR_INVALID_FUNCTION, 162},
      {ERROR_NOT_ENOUGH_MEMORY, 162},
      {ERROR_NO_MORE_FILES, 162},
      {ERROR_SHARING_VIOLATION, 162},
      {ERROR_INVALID_PARAMETER, 162},
      {ERROR_INVALID_NAME, 162},
      {ERROR_OPERATION_ABORTED, 162},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorNumberFromSystemError(c.error), c.expected) << "system error " << c.error;
  }
}
