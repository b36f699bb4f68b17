#include "platform/dos/dos_error_numbers.h"

namespace {

/// DOS 4's code for a write to a disk that is full.
constexpr std::uint16_t kDiskFull = 39;
/// The highest critical-error number that DOS gives (0Fh, an invalid disk change).
constexpr int kLastCriticalError = 0x0F;

}  // namespace

ErrorNumber errorNumberFromDos(std::uint16_t dosError, int criticalError) {
  if (criticalError >= 0 && criticalError <= kLastCriticalError) {
    return static_cast<ErrorNumber>(kWriteProtected + criticalError);
  }
  if (dosError == kFailedOnCriticalError || criticalError >= 0) {
    // A failed critical error whose number did not come through.
    return kGeneralFailure;
  }
  if (dosError == kDiskFull) {
    return kDiskWriteError;
  }
  if (dosError == 0 || dosError > 0x7FFF) {
    return kGeneralFailure;
  }
  return static_cast<ErrorNumber>(dosError);
}
