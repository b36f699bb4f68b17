#include "platform/posix/posix_file_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_identity.h"
#include "platform/posix/break_mark.h"
#include "platform/posix/breakable_waits.h"
#include "platform/posix/errno_error_numbers.h"
#include "platform/posix/file_identities.h"
#include "platform/posix/screen_buffer.h"

namespace {

/// Opens `name`, going on after an interrupted wait; -1 with errno on failure.
int openRetrying(const char* name, int flags) {
  int descriptor;
  do {
    // 0666: read and write for all, less what the user's umask takes away.
    descriptor = ::open(name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

/// Whether `file` is one that nobody may write to: a regular file whose mode
/// has no write bit at all, which the PC's read-only attribute stands for.
/// The system lets its administrator write to it all the same.
bool isReadOnly(const struct stat& file) {
  return S_ISREG(file.st_mode) && (file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

/// Whether a break came while a write or a close waited, since `breaksBefore`:
/// the request then stopped short of what it was asked.
bool breakCutShort(int breaksBefore, bool stoppedShort) {
  return stoppedShort && breakCount() != breaksBefore;
}

}  // namespace

// What the screen showed is out before an opening, which may have to wait (a FIFO).

ErrorNumber PosixFileService::openForReading(const char* name, FileHandle& handle) {
  flushScreenOutput();
  BreakEndsRunAtOnce request;
  handle = openRetrying(name, O_RDONLY | O_CLOEXEC);
  return handle < 0 ? errorNumberFromErrno(errno) : ErrorNumber{0};
}

// The entry is looked at first, in place of the file it may lead to: a plain
// file's or an absent one's look gives its identity and its mode at once, so
// that the common case costs one look for each of the three names. Only a
// link is followed with the care that an input needs.
ErrorNumber PosixFileService::createForWriting(const char* name, FileHandle& handle) {
  flushScreenOutput();
  BreakEndsRunAtOnce request;
  handle = -1;
  PosixFileIdentities identities;
  FileIdentity destination;  // written by the look, as far as its kind uses
  struct stat entry;         // written by the look
  const bool throughLink = PosixFileIdentities::lookUp(name, destination, entry);
  if (isAnInput(identities, destination, inputs_)) {
    return kAccessDenied;
  }
  if (throughLink) {
    return createThroughLink(name, handle);
  }
  if (destination.kind == FileKind::file && isReadOnly(entry)) {
    return kAccessDenied;
  }
  // Not through a link that has appeared since the look.
  int descriptor = openRetrying(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0 && errno == ELOOP) {
    return createThroughLink(name, handle);
  }
  if (descriptor < 0) {
    return errorNumberOfCreation(errno);
  }
  handle = descriptor;
  return 0;
}

// A symbolic link: the file is opened without emptying it, and emptied only
// once it is known to be no input. Its own descriptor is compared, so that
// the file looked at is the one that would be written.
ErrorNumber PosixFileService::createThroughLink(const char* name, FileHandle& handle) const {
  int descriptor = openRetrying(name, O_WRONLY | O_CREAT | O_CLOEXEC);
  if (descriptor < 0) {
    return errorNumberOfCreation(errno);
  }
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0) {
    ErrorNumber error = errorNumberFromErrno(errno);
    ::close(descriptor);
    return error;
  }
  PosixFileIdentities identities;
  if (isReadOnly(opened) || isAnInput(identities, identityOf(opened), inputs_)) {
    ::close(descriptor);
    return kAccessDenied;
  }
  // Only a regular file has anything to empty; a FIFO or a device has not.
  if (S_ISREG(opened.st_mode) && opened.st_size > 0 && ::ftruncate(descriptor, 0) != 0) {
    ErrorNumber error = errorNumberFromErrno(errno);
    ::close(descriptor);
    return error;
  }
  handle = descriptor;
  return 0;
}

ErrorNumber PosixFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                   std::size_t& got) {
  BreakEndsRunAtOnce request;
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

// Writes and closes are no file requests that a break ends whenever it comes:
// a regular file's write does not wait, and a break that comes during it, or
// that was pending before, is acted on at the frame's next look, after the
// result is out; its outcome is the file's own, a short write too. Only a
// write or close that would wait (a FIFO that nobody reads) and is kept from
// it by the break ends the program at once.

ErrorNumber PosixFileService::write(FileHandle handle, const unsigned char* bytes,
                                    std::size_t count) {
  ssize_t result;
  do {
    result = writeUnlessBreak(handle, bytes, count);
    const bool waitGivenUp = result < 0 && (errno == EINTR || errno == EAGAIN);
    if (waitGivenUp && breakMarked()) {
      endByBreak();
    }
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    return errorNumberFromErrno(errno);
  }
  // One request, as on the PC: a disk that stores less than it was given is full.
  return static_cast<std::size_t>(result) < count ? kDiskWriteError : 0;
}

ErrorNumber PosixFileService::close(FileHandle handle) {
  const int breaksBefore = breakCount();
  // Not retried after EINTR: the descriptor is released all the same, and a
  // second close could only fail, or close a file opened in the meantime.
  if (::close(handle) != 0) {
    if (errno != EINTR) {
      return errorNumberFromErrno(errno);
    }
    if (breakCutShort(breaksBefore, true)) {
      endByBreak();
    }
  }
  return 0;
}
