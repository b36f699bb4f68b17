#pragma once

#include <span>

#include "platform/file_service.h"

/// The file service on Windows: CreateFileW, ReadFile, WriteFile and
/// CloseHandle, one request each, with the system's error codes mapped onto
/// the program's numbers. Each request runs in a `BreakEndsRunAtOnce` span. File names are code
/// page 852 bytes.
class WindowsFileService : public FileService {
 public:
  /// `inputs`: the names of the files that the program reads, which creating
  /// a file never empties nor makes, whatever links lead between the names.
  constexpr explicit WindowsFileService(std::span<const char* const> inputs = {})
      : inputs_(inputs) {}

  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;

 private:
  std::span<const char* const> inputs_;  ///< the files never to be emptied nor made
};
