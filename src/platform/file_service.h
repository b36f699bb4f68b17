#pragma once

#include <cstddef>

#include "platform/error_numbers.h"

/// An open file of the file service.
using FileHandle = int;

/// The files beneath the program, by name relative to the current directory.
/// Each request returns 0 or the error number of its failure, which the
/// caller stores as it is. Tests put an in-memory service in its place.
class FileService {
 public:
  virtual ~FileService() = default;

  /// Opens an existing file for reading, at its first byte.
  virtual ErrorNumber openForReading(const char* name, FileHandle& handle) = 0;

  /// Creates a file for writing; an existing file of that name is emptied.
  virtual ErrorNumber createForWriting(const char* name, FileHandle& handle) = 0;

  /// Reads up to `capacity` bytes into `buffer`; `got` is 0 at the end of the file.
  virtual ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                           std::size_t& got) = 0;

  /// Writes `count` bytes in one request; storing fewer of them is error 101.
  virtual ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) = 0;

  /// Releases the file; the handle is gone afterwards even when this fails.
  virtual ErrorNumber close(FileHandle handle) = 0;
};
