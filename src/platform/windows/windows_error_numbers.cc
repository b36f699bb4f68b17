/*
 * Tests the code against three groups in turn, the first match deciding, and answers general
 * failure when none fits.
 */
#include "platform/windows/windows_error_numbers.h"

#include <windows.h>

ErrorNumber errorNumberFromSystemError(unsigned long error) {
  if (error >= ERROR_FILE_NOT_FOUND && error <= ERROR_INVALID_HANDLE) {
    return static_cast<ErrorNumber>(error);
  }
  if (error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL) {
    return kDiskWriteError;
  }
  if (error >= ERROR_WRITE_PROTECT && error <= ERROR_GEN_FAILURE) {
    // ERROR_CRC is 23, so it gives 150 + (23 - 19) = 154.
    return static_cast<ErrorNumber>(kWriteProtected + (error - ERROR_WRITE_PROTECT));
  }
  return kGeneralFailure;
}
