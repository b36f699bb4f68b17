#include "platform/posix/file_identities.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <unistd.h>

namespace {

/// The most links followed from one name, as the system itself follows.
constexpr int kMostLinks = 40;

/// A path as the links lead, in a fixed buffer.
struct Path {
  char bytes[PATH_MAX];  ///< zero-terminated
};

FileIdentity nothing() {
  FileIdentity identity{};
  identity.kind = FileKind::nothing;
  return identity;
}

/// The entry that creating `path` makes, its name and its directory; nothing
/// when there is no such directory or no entry name to make.
FileIdentity absentAt(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length >= kEntryNameCapacity || std::strcmp(name, ".") == 0 ||
      std::strcmp(name, "..") == 0) {
    return nothing();
  }
  FileIdentity identity{};
  if (slash == nullptr) {
    identity.inCurrentDirectory = true;
  } else {
    Path directory{};
    const auto directoryLength = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    std::memcpy(directory.bytes, path, directoryLength);
    struct stat found {};
    if (::stat(directory.bytes, &found) != 0 || !S_ISDIR(found.st_mode)) {
      return nothing();
    }
    identity = identityOf(found);
  }
  identity.kind = FileKind::absent;
  std::memcpy(identity.name, name, length + 1);
  return identity;
}

/// Where a link leads that leads to no file: each link read in turn, a
/// relative one from its own directory, to the first name that is missing.
FileIdentity endOfLinks(const char* name) {
  Path path{};
  if (std::strlen(name) >= sizeof path.bytes) {
    return nothing();
  }
  std::strcpy(path.bytes, name);
  for (int links = 0; links < kMostLinks; ++links) {
    Path target{};
    const ssize_t length = ::readlink(path.bytes, target.bytes, sizeof target.bytes - 1);
    if (length < 0) {
      return nothing();
    }
    target.bytes[length] = '\0';
    char* slash = std::strrchr(path.bytes, '/');
    const std::size_t kept = target.bytes[0] == '/' || slash == nullptr
                                 ? 0
                                 : static_cast<std::size_t>(slash - path.bytes) + 1;
    if (kept + static_cast<std::size_t>(length) >= sizeof path.bytes) {
      return nothing();
    }
    std::memcpy(path.bytes + kept, target.bytes, static_cast<std::size_t>(length) + 1);
    struct stat found {};
    if (::lstat(path.bytes, &found) != 0) {
      return errno == ENOENT ? absentAt(path.bytes) : nothing();
    }
    if (!S_ISLNK(found.st_mode)) {
      return identityOf(found);  // made since the look
    }
  }
  return nothing();
}

}  // namespace

FileIdentity identityOf(const struct stat& file) {
  FileIdentity identity{};
  identity.kind = FileKind::file;
  identity.volume = file.st_dev;
  identity.index = file.st_ino;
  return identity;
}

void PosixFileIdentities::identify(const char* name, FileIdentity& identity) {
  struct stat found {};
  lookUp(name, identity, found);
}

// The entry first: a plain file's is its own identity (also when a file is
// mounted on it), and a missing one is made in place.
bool PosixFileIdentities::lookUp(const char* name, FileIdentity& identity, struct stat& found) {
  if (::lstat(name, &found) != 0) {
    identity = errno == ENOENT ? absentAt(name) : nothing();
    return false;
  }
  if (!S_ISLNK(found.st_mode)) {
    identity = identityOf(found);
    return false;
  }
  if (::stat(name, &found) == 0) {
    identity = identityOf(found);
  } else {
    identity = errno == ENOENT ? endOfLinks(name) : nothing();
  }
  return true;
}
