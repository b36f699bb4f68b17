#pragma once

#include "platform/file_service.h"

/// The files through DOS's handles (int 21h): its error numbers pass on as they are, and a
/// device failure, which the critical-error handler answers with "fail", is 150 plus its
/// number.
class DosFileService : public FileService {
 public:
  constexpr DosFileService() = default;

  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;
};
