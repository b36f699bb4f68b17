#include "platform/file_identity.h"

#include <cstring>

namespace {

/// The current directory's identity, looked up once, when first needed.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(FileIdentities& files) : files_(files) {}

  const FileIdentity& identity() {
    if (!looked_) {
      files_.identify(".", identity_);
      looked_ = true;
    }
    return identity_;
  }

 private:
  FileIdentities& files_;
  // Written by its look before it is read.
  FileIdentity identity_;
  bool looked_ = false;
};

bool sameFileOf(const FileIdentity& one, const FileIdentity& other) {
  return one.kind == FileKind::file && other.kind == FileKind::file && one.volume == other.volume &&
         one.index == other.index;
}

/// The directory that an absent file would be made in.
FileIdentity directoryOf(const FileIdentity& absent, CurrentDirectory& current) {
  if (absent.inCurrentDirectory) {
    return current.identity();
  }
  FileIdentity directory{};
  directory.kind = FileKind::file;
  directory.volume = absent.volume;
  directory.index = absent.index;
  return directory;
}

/// Whether two absent files would be made in the same directory.
bool sameDirectory(const FileIdentity& one, const FileIdentity& other, CurrentDirectory& current) {
  return (one.inCurrentDirectory && other.inCurrentDirectory) ||
         sameFileOf(directoryOf(one, current), directoryOf(other, current));
}

bool isUnknownOrAbsent(const FileIdentity& identity) {
  return identity.kind == FileKind::unknown || identity.kind == FileKind::absent;
}

bool sameFile(const FileIdentity& one, const FileIdentity& other, CurrentDirectory& current) {
  if (one.kind == FileKind::absent && other.kind == FileKind::absent) {
    return std::strcmp(one.name, other.name) == 0 && sameDirectory(one, other, current);
  }
  // An entry that leads where the system does not show may lead to any file not yet made.
  if (one.kind == FileKind::unknown || other.kind == FileKind::unknown) {
    return isUnknownOrAbsent(one) && isUnknownOrAbsent(other);
  }
  return sameFileOf(one, other);
}

}  // namespace

bool isAnInput(FileIdentities& files, const FileIdentity& result,
               std::span<const char* const> inputs) {
  CurrentDirectory current{files};
  for (const char* input : inputs) {
    FileIdentity found;  // written by the look, as far as its kind uses
    files.identify(input, found);
    if (sameFile(result, found, current)) {
      return true;
    }
  }
  return false;
}
