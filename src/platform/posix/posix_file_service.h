#pragma once

#include <span>

#include "platform/file_service.h"

/// The file service on a POSIX system: open, read, write and close, with the
/// failures' errno values mapped onto the program's error numbers.
class PosixFileService : public FileService {
 public:
  /// `inputs`: the names of the files that the program reads, which creating
  /// a file never empties nor makes, whatever links lead between the names.
  constexpr explicit PosixFileService(std::span<const char* const> inputs = {}) : inputs_(inputs) {}

  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;

 private:
  /// Creates `name` when its entry is a link, which may lead to an input.
  ErrorNumber createThroughLink(const char* name, FileHandle& handle) const;

  std::span<const char* const> inputs_;  ///< the files never to be emptied
};
