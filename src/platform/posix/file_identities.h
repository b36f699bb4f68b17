#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"

/// A file's identity on a POSIX system: its device and inode.
FileIdentity identityOf(const struct stat& file);

/// What names lead to on a POSIX system, links followed by reading them, so
/// that a link to a missing file leads to the entry that creating it makes.
class PosixFileIdentities : public FileIdentities {
 public:
  void identify(const char* name, FileIdentity& identity) override;

  /// The same, and `found` the status of the file it leads to (of the entry
  /// itself when it is no link); true when the entry is a symbolic link.
  /// A plain entry or a missing one costs one look.
  static bool lookUp(const char* name, FileIdentity& identity, struct stat& found);
};
