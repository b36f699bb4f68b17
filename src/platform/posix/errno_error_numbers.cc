#include "platform/posix/errno_error_numbers.h"

#include <cerrno>

ErrorNumber errorNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
      return kAccessDenied;
    case EBADF:
      return kInvalidFileHandle;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kDiskWriteError;
    case EROFS:
      return kWriteProtected;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kDriveNotReady;
    default:
      // EIO and whatever else the disk reports: the PC's "general failure".
      return kGeneralFailure;
  }
}

ErrorNumber errorNumberOfCreation(int error) {
  switch (error) {
    case ENOENT:
      return kPathNotFound;  // the file itself is to be made: its directory is missing
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kAccessDenied;  // no room for the new entry: the PC's full directory
    default:
      return errorNumberFromErrno(error);
  }
}
