#pragma once

#include "platform/file_service.h"

/// The files in a web browser: the input files that the user chose on the
/// page (or the samples), read block by block as the program needs them, and
/// the result file in the page's memory, offered for download. A file not
/// chosen is a file not found. As on the PC, the break key ends the program at
/// once during a file request.
class BrowserFileService : public FileService {
 public:
  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;
};
