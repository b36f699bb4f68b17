#include "platform/dos/dos_file_service.h"

#include <cstdint>

#include "platform/dos/dos_error_numbers.h"
#include "platform/dos/dos_interrupts.h"
#include "platform/dos/real_mode_calls.h"

namespace {

/// The most bytes that one read or write request moves.
constexpr std::size_t kLargestRequest = 0xFFFF;

/// One file request of DOS: 0, or the number of its failure.
ErrorNumber request(Registers& registers) {
  dosCriticalErrorSeen = 0;
  if (!callInterrupt<0x21>(registers)) {
    return 0;
  }
  int critical = dosCriticalErrorSeen != 0 ? dosCriticalError : -1;
  return errorNumberFromDos(registers.ax, critical);
}

/// Opens (3Dh, for reading) or creates (3Ch, with normal attributes) a file by its name.
ErrorNumber openByName(std::uint16_t function, const char* name, FileHandle& handle) {
  Registers registers = {function, 0, 0, offsetOf(name)};
  ErrorNumber error = request(registers);
  if (error == 0) {
    handle = registers.ax;
  }
  return error;
}

}  // namespace

ErrorNumber DosFileService::openForReading(const char* name, FileHandle& handle) {
  return openByName(0x3D00, name, handle);
}

ErrorNumber DosFileService::createForWriting(const char* name, FileHandle& handle) {
  return openByName(0x3C00, name, handle);
}

ErrorNumber DosFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                 std::size_t& got) {
  Registers registers = {
      0x3F00, static_cast<std::uint16_t>(handle),
      static_cast<std::uint16_t>(capacity < kLargestRequest ? capacity : kLargestRequest),
      offsetOf(buffer)};
  got = 0;
  ErrorNumber error = request(registers);
  if (error == 0) {
    got = registers.ax;
  }
  return error;
}

ErrorNumber DosFileService::write(FileHandle handle, const unsigned char* bytes,
                                  std::size_t count) {
  // A write of no bytes would cut the file off where it stands.
  if (count == 0) {
    return 0;
  }
  Registers registers = {0x4000, static_cast<std::uint16_t>(handle),
                         static_cast<std::uint16_t>(count), offsetOf(bytes)};
  ErrorNumber error = request(registers);
  if (error == 0 && registers.ax < count) {
    return kDiskWriteError;
  }
  return error;
}

ErrorNumber DosFileService::close(FileHandle handle) {
  Registers registers = {0x3E00, static_cast<std::uint16_t>(handle), 0, 0};
  return request(registers);
}
