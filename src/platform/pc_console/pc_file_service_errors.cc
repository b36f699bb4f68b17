#include "platform/pc_console/pc_file_service_errors.h"

namespace {

// The system's codes, by their documented values.
constexpr unsigned long kFirstCriticalError = 19;   ///< ERROR_WRITE_PROTECT
constexpr unsigned long kLastCriticalError = 31;    ///< ERROR_GEN_FAILURE
constexpr unsigned long kHandleDiskFull = 39;       ///< ERROR_HANDLE_DISK_FULL
constexpr unsigned long kDiskFull = 112;            ///< ERROR_DISK_FULL
constexpr unsigned long kFileTooLarge = 223;        ///< ERROR_FILE_TOO_LARGE
constexpr unsigned long kDiskQuotaExceeded = 1295;  ///< ERROR_DISK_QUOTA_EXCEEDED
/// The first code that the PC's file service did not have.
constexpr unsigned long kFirstSystemOnlyCode = 100;

}  // namespace

ErrorNumber errorNumberFromSystemError(unsigned long error) {
  if (error == kHandleDiskFull || error == kDiskFull || error == kFileTooLarge ||
      error == kDiskQuotaExceeded) {
    return kDiskWriteError;
  }
  if (error >= kFirstCriticalError && error <= kLastCriticalError) {
    return static_cast<ErrorNumber>(kWriteProtected + (error - kFirstCriticalError));
  }
  if (error > 0 && error < kFirstSystemOnlyCode) {
    return static_cast<ErrorNumber>(error);
  }
  return kGeneralFailure;
}
