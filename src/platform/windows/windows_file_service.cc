#include "platform/windows/windows_file_service.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/file_identity.h"
#include "platform/pc_console/code_page_852.h"
#include "platform/pc_console/pc_file_service_errors.h"
#include "platform/windows/control_handler.h"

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

/// A file's identity on Windows: its volume's serial number and its index there.
FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  FileIdentity identity{};
  identity.kind = FileKind::file;
  identity.volume = information.dwVolumeSerialNumber;
  identity.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
  return identity;
}

/// The identity of the file that an open handle stands for; nothing when the system does not tell.
FileIdentity identityOfHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
  if (GetFileInformationByHandle(file, &information) == 0) {
    FileIdentity identity{};
    identity.kind = FileKind::nothing;
    return identity;
  }
  return identityOf(information);
}

/// What names lead to on Windows, links followed by the system. A link to a
/// missing file cannot be read here (wine shows no trace of one), so a
/// missing name is absent in place; creating it shows whether it was a link.
class WindowsFileIdentities : public FileIdentities {
 public:
  void identify(const char* name, FileIdentity& identity) override {
    BY_HANDLE_FILE_INFORMATION information{};
    lookUp(name, identity, information);
  }

  /// The same, and the file's information when there is one.
  static void lookUp(const char* name, FileIdentity& identity,
                     BY_HANDLE_FILE_INFORMATION& information) {
    identity = {};
    identity.kind = FileKind::nothing;
    WideName wide;
    if (!widen(name, wide)) {
      return;
    }
    // No access asked for: only the file's information, whoever holds it open.
    HANDLE file = CreateFileW(wide.units, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      identity = identityOfHandle(file, information);
      CloseHandle(file);
      return;
    }
    const std::size_t length = std::strlen(name);
    // Only a name in the current directory, as the program's are, is absent in a known place.
    if (GetLastError() == ERROR_FILE_NOT_FOUND && length < kEntryNameCapacity &&
        std::strpbrk(name, "\\/:") == nullptr) {
      identity.kind = FileKind::absent;
      identity.inCurrentDirectory = true;
      std::memcpy(identity.name, name, length + 1);
    }
  }
};

/// Whether a file's attributes make it one that the program must not replace.
bool isReadOnly(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The result file may be read meanwhile, no more; one that another program
// holds without sharing is refused with the sharing violation, 32.
HANDLE createFile(const WideName& wide, DWORD disposition) {
  return CreateFileW(wide.units, GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ErrorNumber WindowsFileService::openForReading(const char* name, FileHandle& handle) {
  handle = -1;
  WideName wide;
  if (!widen(name, wide)) {
    return kPathNotFound;
  }
  BreakEndsRunAtOnce request;
  // An input file stays open to other programs in every way, so that one
  // that an editor holds open is still read.
  HANDLE opened =
      CreateFileW(wide.units, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    return lastError();
  }
  handle = fileHandleOf(opened);
  return 0;
}

// A file that is there is emptied only once it is known to be no input. A
// missing one is made new: should its name be a link to a missing file,
// making it new fails, and the link is followed only when no input is
// missing that it could lead to. A new file to which an input leads
// (bsa.txt a link to eredmeny.txt) is removed again.
ErrorNumber WindowsFileService::createForWriting(const char* name, FileHandle& handle) {
  handle = -1;
  WideName wide;
  if (!widen(name, wide)) {
    return kPathNotFound;
  }
  BreakEndsRunAtOnce request;
  WindowsFileIdentities identities;
  FileIdentity destination{};
  BY_HANDLE_FILE_INFORMATION information{};
  WindowsFileIdentities::lookUp(name, destination, information);
  if (isAnInput(identities, destination, inputs_)) {
    return kAccessDenied;
  }
  // Windows refuses to replace a read-only file, but not every system that
  // runs Windows programs does (wine run by root does not): so the program
  // refuses it itself, and leaves the file as it is.
  if (destination.kind == FileKind::file && isReadOnly(information.dwFileAttributes)) {
    return kAccessDenied;
  }
  HANDLE created = INVALID_HANDLE_VALUE;
  if (destination.kind == FileKind::absent) {
    created = createFile(wide, CREATE_NEW);
    if (created != INVALID_HANDLE_VALUE) {
      if (isAnInput(identities, identityOfHandle(created, information), inputs_)) {
        CloseHandle(created);
        DeleteFileW(wide.units);
        return kAccessDenied;
      }
      handle = fileHandleOf(created);
      return 0;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
      return lastError();
    }
    destination.kind = FileKind::unknown;
    if (isAnInput(identities, destination, inputs_)) {
      return kAccessDenied;
    }
  }
  created = createFile(wide, CREATE_ALWAYS);
  if (created == INVALID_HANDLE_VALUE) {
    return lastError();
  }
  handle = fileHandleOf(created);
  return 0;
}

ErrorNumber WindowsFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                     std::size_t& got) {
  got = 0;
  DWORD count = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
  DWORD read = 0;
  BreakEndsRunAtOnce request;
  if (ReadFile(systemHandleOf(handle), buffer, count, &read, nullptr) == 0) {
    return lastError();
  }
  got = read;
  return 0;
}

ErrorNumber WindowsFileService::write(FileHandle handle, const unsigned char* bytes,
                                      std::size_t count) {
  DWORD written = 0;
  BreakEndsRunAtOnce request;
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
  BreakEndsRunAtOnce request;
  if (CloseHandle(systemHandleOf(handle)) == 0) {
    return lastError();
  }
  return 0;
}
