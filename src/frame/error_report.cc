/*
 * Builds the runtime error text in a fixed-size buffer by overwriting the zeros of a pattern, so
 * nothing is allocated. The check's code pairs a hash of the bare file name with the line number.
 */
#include "frame/error_report.h"

#include <cstring>

namespace {

/// The file's own name, without the directories, which differ between builds.
const char* baseName(const char* path) {
  const char* name = path;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') {
      name = c + 1;
    }
  }
  return name;
}

void putHex(char* into, std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i) {
    into[i] = kDigits[value & 0xF];
    value = static_cast<std::uint16_t>(value >> 4);
  }
}

}  // namespace

CheckCode checkCodeOf(const char* fileName, unsigned line) {
  // FNV-1a of the file name, folded to 16 bits.
  std::uint32_t hash = 2166136261u;
  for (const char* c = baseName(fileName); *c != '\0'; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  }
  // The hash's upper half is xor'ed into the lower before the cast keeps 16 bits; a line above
  // 65535 would wrap.
  return {static_cast<std::uint16_t>(hash ^ hash >> 16), static_cast<std::uint16_t>(line)};
}

ErrorReport formatErrorReport(ErrorNumber errorNumber, CheckCode checkCode) {
  static constexpr char kPattern[] = "Runtime error 000 at 0000:0000.\r\n";
  static_assert(sizeof kPattern == sizeof(ErrorReport) + 1);
  ErrorReport report;
  std::memcpy(report.bytes, kPattern, sizeof report.bytes);
  int number = errorNumber;
  // Filled from the last digit back: 106 puts 6 at index 16, 0 at 15 and 1 at 14.
  for (int i = 16; i >= 14; --i) {
    report.bytes[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  putHex(report.bytes + 21, checkCode.fileCode);
  putHex(report.bytes + 26, checkCode.line);
  return report;
}
