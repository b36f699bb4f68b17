#include "platform/windows/windows_file_service.h"

#include <windows.h>

#include <cstdint>

#include "platform/pc_console/code_page_852.h"
#include "platform/windows/control_handler.h"
#include "platform/windows/windows_error_numbers.h"

namespace {

/// A file name in UTF-16, as the system takes it.
struct WideName {
  wchar_t units[MAX_PATH];
};

/// The name's code page 852 bytes as UTF-16; false when it is too long.
bool widen(const char* name, WideName& wide) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i + 1 == MAX_PATH) {
      return false;
    }
    auto byte = static_cast<unsigned char>(name[i]);
    wide.units[i] =
        byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(codePage852Character(byte));
  }
  wide.units[i] = L'\0';
  return true;
}

// The system's handles of files are 32-bit values, sign-extended in a
// 64-bit process (the system keeps them so, for 32-bit processes to share
// them), so an int holds one whole.
FileHandle fileHandleOf(HANDLE handle) {
  return static_cast<FileHandle>(reinterpret_cast<std::intptr_t>(handle));
}

HANDLE systemHandleOf(FileHandle handle) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a handle is a number that the system gave.
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

ErrorNumber lastError() {
  return errorNumberFromSystemError(GetLastError());
}

/// How a file is opened.
enum class Opening : std::uint8_t {
  forReading,  ///< an existing file, from its first byte
  forWriting,  ///< created, or emptied when it is there
};

ErrorNumber openFile(const char* name, Opening opening, FileHandle& handle) {
  handle = -1;
  WideName wide;
  if (!widen(name, wide)) {
    return kPathNotFound;
  }
  FileRequest request;
  bool writing = opening == Opening::forWriting;
  if (writing) {
    // Windows refuses to replace a read-only file, but not every system that
    // runs Windows programs does (wine run by root does not): so the program
    // refuses it itself, and leaves the file as it is.
    DWORD attributes = GetFileAttributesW(wide.units);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return kAccessDenied;
    }
  }
  // An input file stays open to other programs in every way, so that one
  // that an editor holds open is still read. The result file may be read
  // meanwhile, no more; one that another program holds without sharing is
  // refused with the sharing violation, 32.
  DWORD sharing =
      writing ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE opened =
      CreateFileW(wide.units, writing ? GENERIC_WRITE : GENERIC_READ, sharing, nullptr,
                  writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    return lastError();
  }
  handle = fileHandleOf(opened);
  return 0;
}

}  // namespace

ErrorNumber WindowsFileService::openForReading(const char* name, FileHandle& handle) {
  return openFile(name, Opening::forReading, handle);
}

ErrorNumber WindowsFileService::createForWriting(const char* name, FileHandle& handle) {
  return openFile(name, Opening::forWriting, handle);
}

ErrorNumber WindowsFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                     std::size_t& got) {
  got = 0;
  DWORD count = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
  DWORD read = 0;
  FileRequest request;
  if (ReadFile(systemHandleOf(handle), buffer, count, &read, nullptr) == 0) {
    return lastError();
  }
  got = read;
  return 0;
}

ErrorNumber WindowsFileService::write(FileHandle handle, const unsigned char* bytes,
                                      std::size_t count) {
  DWORD written = 0;
  FileRequest request;
  if (WriteFile(systemHandleOf(handle), bytes, static_cast<DWORD>(count), &written, nullptr) == 0) {
    request.failed();
    return lastError();
  }
  // One request, as on the PC: a disk that stores less than it was given is full.
  if (written < count) {
    request.failed();
    return kDiskWriteError;
  }
  return 0;
}

ErrorNumber WindowsFileService::close(FileHandle handle) {
  FileRequest request;
  if (CloseHandle(systemHandleOf(handle)) == 0) {
    return lastError();
  }
  return 0;
}
