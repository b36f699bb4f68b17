#pragma once

#include "platform/file_service.h"

/// The file service on a POSIX system: open, read, write and close, with the
/// failures' errno values mapped onto the program's error numbers.
class PosixFileService : public FileService {
 public:
  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;
};
