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

// Identities are written in place, only the members that their kind uses:
// each costs one look at a name, and a copy of a whole identity, most of it
// an absent file's name, would cost more than the rest of the check.

void setFile(FileIdentity& identity, const struct stat& file) {
  identity.kind = FileKind::file;
  identity.volume = file.st_dev;
  identity.index = file.st_ino;
}

/// The entry that creating `path` makes, its name and its directory; nothing
/// when there is no such directory or no entry name to make.
void setAbsent(FileIdentity& identity, const char* path) {
  identity.kind = FileKind::nothing;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length >= kEntryNameCapacity || std::strcmp(name, ".") == 0 ||
      std::strcmp(name, "..") == 0) {
    return;
  }
  identity.inCurrentDirectory = slash == nullptr;
  if (slash != nullptr) {
    Path directory{};
    const auto directoryLength = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    std::memcpy(directory.bytes, path, directoryLength);
    struct stat found {};
    if (::stat(directory.bytes, &found) != 0 || !S_ISDIR(found.st_mode)) {
      return;
    }
    setFile(identity, found);
  }
  identity.kind = FileKind::absent;
  std::memcpy(identity.name, name, length + 1);
}

/// Where a link leads that leads to no file: each link read in turn, a
/// relative one from its own directory, to the first name that is missing.
void setEndOfLinks(FileIdentity& identity, const char* name) {
  identity.kind = FileKind::nothing;
  Path path{};
  if (std::strlen(name) >= sizeof path.bytes) {
    return;
  }
  std::strcpy(path.bytes, name);
  for (int links = 0; links < kMostLinks; ++links) {
    Path target{};
    const ssize_t length = ::readlink(path.bytes, target.bytes, sizeof target.bytes - 1);
    if (length < 0) {
      return;
    }
    target.bytes[length] = '\0';
    char* slash = std::strrchr(path.bytes, '/');
    const std::size_t kept = target.bytes[0] == '/' || slash == nullptr
                                 ? 0
                                 : static_cast<std::size_t>(slash - path.bytes) + 1;
    if (kept + static_cast<std::size_t>(length) >= sizeof path.bytes) {
      return;
    }
    std::memcpy(path.bytes + kept, target.bytes, static_cast<std::size_t>(length) + 1);
    struct stat found {};
    if (::lstat(path.bytes, &found) != 0) {
      if (errno == ENOENT) {
        setAbsent(identity, path.bytes);
      }
      return;
    }
    if (!S_ISLNK(found.st_mode)) {
      setFile(identity, found);  // made since the look
      return;
    }
  }
}

}  // namespace

FileIdentity identityOf(const struct stat& file) {
  FileIdentity identity{};
  setFile(identity, file);
  return identity;
}

void PosixFileIdentities::identify(const char* name, FileIdentity& identity) {
  struct stat found;  // written by the look
  lookUp(name, identity, found);
}

// The entry first: a plain file's is its own identity (also when a file is
// mounted on it), and a missing one is made in place.
bool PosixFileIdentities::lookUp(const char* name, FileIdentity& identity, struct stat& found) {
  identity.kind = FileKind::nothing;
  if (::lstat(name, &found) != 0) {
    if (errno == ENOENT) {
      setAbsent(identity, name);
    }
    return false;
  }
  if (!S_ISLNK(found.st_mode)) {
    setFile(identity, found);
    return false;
  }
  if (::stat(name, &found) == 0) {
    setFile(identity, found);
  } else if (errno == ENOENT) {
    setEndOfLinks(identity, name);
  }
  return true;
}
