#include "platform/posix/posix_file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_error_numbers.h"
#include "platform/posix/standard_output.h"
#include "platform/posix/signals.h"

namespace {

/// Opens `name`; the caller holds the file request.
ErrorNumber openFile(const char* name, int flags, FileHandle& handle,
                     ErrorNumber (*errorNumberOf)(int)) {
  int descriptor;
  do {
    // 0666: read and write for all, less what the user's umask takes away.
    descriptor = ::open(name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    handle = -1;
    return errorNumberOf(errno);
  }
  handle = descriptor;
  return 0;
}

/// Whether `name` is a file that nobody may write to: a regular file whose
/// mode has no write bit at all, which the PC's read-only attribute stands
/// for. The system lets its administrator write to it all the same.
bool isReadOnlyFile(const char* name) {
  struct stat found {};
  return ::stat(name, &found) == 0 && S_ISREG(found.st_mode) &&
         (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// What the screen showed is out before an opening, which may have to wait (a FIFO).

ErrorNumber PosixFileService::openForReading(const char* name, FileHandle& handle) {
  flushScreenOutput();
  FileRequest request;
  return openFile(name, O_RDONLY | O_CLOEXEC, handle, errorNumberFromErrno);
}

ErrorNumber PosixFileService::createForWriting(const char* name, FileHandle& handle) {
  flushScreenOutput();
  FileRequest request;
  if (isReadOnlyFile(name)) {
    handle = -1;
    return kAccessDenied;
  }
  return openFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, handle, errorNumberOfCreation);
}

ErrorNumber PosixFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                   std::size_t& got) {
  FileRequest request;
  ssize_t result;
  do {
    result = ::read(handle, buffer, capacity);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    got = 0;
    return errorNumberFromErrno(errno);
  }
  got = static_cast<std::size_t>(result);
  return 0;
}

ErrorNumber PosixFileService::write(FileHandle handle, const unsigned char* bytes,
                                    std::size_t count) {
  FileRequest request;
  ssize_t result;
  do {
    result = ::write(handle, bytes, count);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    return errorNumberFromErrno(errno);
  }
  // One request, as on the PC: a disk that stores less than it was given is full.
  return static_cast<std::size_t>(result) < count ? kDiskWriteError : 0;
}

ErrorNumber PosixFileService::close(FileHandle handle) {
  FileRequest request;
  // Not retried after EINTR: the descriptor is released all the same, and a
  // second close could only fail, or close a file opened in the meantime.
  if (::close(handle) != 0 && errno != EINTR) {
    return errorNumberFromErrno(errno);
  }
  return 0;
}
