#include "platform/posix_file_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

ErrorNumber openFile(const char* name, int flags, FileHandle& handle) {
  int descriptor;
  do {
    // 0666: read and write for all, less what the user's umask takes away.
    descriptor = ::open(name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    handle = -1;
    return errorNumberFromErrno(errno);
  }
  handle = descriptor;
  return 0;
}

}  // namespace

ErrorNumber PosixFileService::openForReading(const char* name, FileHandle& handle) {
  return openFile(name, O_RDONLY | O_CLOEXEC, handle);
}

ErrorNumber PosixFileService::createForWriting(const char* name, FileHandle& handle) {
  return openFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, handle);
}

ErrorNumber PosixFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                   std::size_t& got) {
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
  // Not retried after EINTR: the descriptor is released all the same, and a
  // second close could only fail, or close a file opened in the meantime.
  if (::close(handle) != 0 && errno != EINTR) {
    return errorNumberFromErrno(errno);
  }
  return 0;
}
