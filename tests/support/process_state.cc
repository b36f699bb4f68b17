/*
 * Answers questions about another process from what Linux shows under /proc/<pid>. `sleepOf` reads
 * the number and arguments of the current system call, then follows pointer arguments through the
 * process's memory to find descriptors or a path; the other functions read its descriptor links,
 * counters and signal masks. Nothing is kept between calls, so each answer is a snapshot that may
 * be out of date at once. A /proc entry that cannot be opened gives a false, empty or missing
 * answer.
 */
#include "support/process_state.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string procPath(pid_t process, const std::string& entry) {
  return "/proc/" + std::to_string(process) + "/" + entry;
}

/// Reads `count` bytes at `address` of the process's memory; false when they cannot be read.
bool readMemory(pid_t process, unsigned long address, void* into, std::size_t count) {
  const int memory = open(procPath(process, "mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (memory < 0) {
    return false;
  }
  // In /proc/<pid>/mem the file offset is the address in the process. A short read counts as a
  // failure, so callers never use a half-filled buffer.
  const ssize_t got = pread(memory, into, count, static_cast<off_t>(address));
  close(memory);
  return got == static_cast<ssize_t>(count);
}

/// The text at `address` of the process's memory, up to its zero byte.
std::string readText(pid_t process, unsigned long address) {
  std::string text;
  // Goes byte by byte because the length is unknown: a larger read could run past the end of
  // mapped memory and be refused as short. If a byte cannot be read, the text so far is returned.
  while (text.size() < PATH_MAX) {
    char piece = 0;
    if (!readMemory(process, address + text.size(), &piece, 1) || piece == '\0') {
      break;
    }
    text += piece;
  }
  return text;
}

/// The descriptors of a poll or ppoll call's array that it waits to read.
std::vector<int> pollDescriptors(pid_t process, unsigned long array, unsigned long count) {
  std::vector<int> descriptors;
  for (unsigned long index = 0; index < count && index < 64; ++index) {
    pollfd entry{};
    if (!readMemory(process, array + index * sizeof entry, &entry, sizeof entry)) {
      break;
    }
    // `events` holds what the caller asked for, so entries that wait only for output are left out.
    if ((entry.events & POLLIN) != 0) {
      descriptors.push_back(entry.fd);
    }
  }
  return descriptors;
}

/// The descriptors of a select call's set of descriptors to read.
std::vector<int> selectDescriptors(pid_t process, unsigned long count, unsigned long set) {
  std::vector<int> descriptors;
  std::array<unsigned char, 128> bits{};
  // Rounds up to whole bytes, so a count of 10 reads 2 bytes, and stops at the 128 bytes of
  // `bits`, enough for 1024 descriptors.
  const std::size_t bytes = std::min<std::size_t>((count + 7) / 8, bits.size());
  if (set == 0 || !readMemory(process, set, bits.data(), bytes)) {
    return descriptors;
  }
  // The second bound drops the padding bits of the last byte: with a count of 10, bits 10 to 15
  // are read but not tested.
  for (std::size_t descriptor = 0; descriptor < bytes * 8 && descriptor < count; ++descriptor) {
    if ((bits[descriptor / 8] & (1U << (descriptor % 8))) != 0) {
      descriptors.push_back(static_cast<int>(descriptor));
    }
  }
  return descriptors;
}

}  // namespace

std::optional<Sleep> sleepOf(pid_t process) {
  std::ifstream file(procPath(process, "syscall"));
  std::string first;
  // The file holds just "running" while the process is not blocked; otherwise it starts with the
  // call's number in decimal.
  if (!(file >> first) || first == "running") {
    return std::nullopt;
  }
  long number = 0;
  try {
    number = std::stol(first);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (number < 0) {
    return std::nullopt;  // in the kernel for a fault, not a system call
  }
  std::array<unsigned long, 6> arguments{};
  for (unsigned long& argument : arguments) {
    std::string hex;
    if (!(file >> hex)) {
      return std::nullopt;
    }
    // The arguments are in hexadecimal with a 0x prefix, which `stoul` accepts in base 16.
    argument = std::stoul(hex, nullptr, 16);
  }
  Sleep sleep;
  sleep.systemCall = number;
  const int firstArgument = static_cast<int>(arguments[0]);
  switch (number) {
    case SYS_read:
    case SYS_readv:
    case SYS_pread64:
      sleep.kind = Sleep::Kind::input;
      sleep.descriptors = {firstArgument};
      break;
#ifdef SYS_poll
    // Some architectures have only the newer calls, such as ppoll, pselect6 and openat, so the
    // older numbers are compiled in only where they exist.
    case SYS_poll:
#endif
    case SYS_ppoll:
      sleep.kind = Sleep::Kind::input;
      sleep.descriptors = pollDescriptors(process, arguments[0], arguments[1]);
      break;
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_pselect6:
      sleep.kind = Sleep::Kind::input;
      sleep.descriptors = selectDescriptors(process, arguments[0], arguments[1]);
      break;
    case SYS_write:
    case SYS_writev:
    case SYS_pwrite64:
      sleep.kind = Sleep::Kind::output;
      sleep.descriptors = {firstArgument};
      break;
#ifdef SYS_open
    case SYS_open:
      sleep.kind = Sleep::Kind::open;
      sleep.path = readText(process, arguments[0]);
      break;
#endif
    case SYS_openat:
#ifdef SYS_openat2
    case SYS_openat2:
#endif
      sleep.kind = Sleep::Kind::open;
      // The first argument of openat is a directory descriptor, so the name is the second.
      sleep.path = readText(process, arguments[1]);
      break;
    default:
      break;
  }
  return sleep;
}

bool sleepsOpening(pid_t process, const std::string& name) {
  const std::optional<Sleep> sleep = sleepOf(process);
  return sleep && sleep->kind == Sleep::Kind::open && sleep->path == name;
}

std::string descriptorTarget(pid_t process, int descriptor) {
  std::error_code error;
  const std::filesystem::path target =
      std::filesystem::read_symlink(procPath(process, "fd/" + std::to_string(descriptor)), error);
  return error ? std::string() : target.string();
}

bool hasDescriptorOf(pid_t process, const std::string& path) {
  std::error_code error;
  // With `error` given, a directory that cannot be opened yields an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(procPath(process, "fd"), error)) {
    std::error_code unreadable;
    // A descriptor may be closed between the listing and this read; the link then reads as empty
    // and does not match a real path.
    if (std::filesystem::read_symlink(entry.path(), unreadable).string() == path) {
      return true;
    }
  }
  return false;
}

bool isTerminalDescriptor(pid_t process, int descriptor, dev_t terminalDevice) {
  struct stat status {};
  if (stat(procPath(process, "fd/" + std::to_string(descriptor)).c_str(), &status) != 0 ||
      !S_ISCHR(status.st_mode)) {
    return false;
  }
  // Device 5, 0 is /dev/tty, which keeps its own number whatever terminal is behind it, so the
  // comparison with `terminalDevice` alone would miss it.
  return status.st_rdev == terminalDevice || status.st_rdev == makedev(5, 0);
}

bool isSameFile(pid_t process, int descriptor, int testDescriptor) {
  struct stat theirs {};
  struct stat ours {};
  return stat(procPath(process, "fd/" + std::to_string(descriptor)).c_str(), &theirs) == 0 &&
         fstat(testDescriptor, &ours) == 0 && theirs.st_dev == ours.st_dev &&
         theirs.st_ino == ours.st_ino;
}

std::optional<std::uint64_t> bytesReadBy(pid_t process) {
  std::ifstream file(procPath(process, "io"));
  std::string name;
  std::uint64_t value = 0;
  while (file >> name >> value) {
    if (name == "rchar:") {
      return value;
    }
  }
  return std::nullopt;
}

bool isSignalPending(pid_t process, int signalNumber) {
  std::ifstream file(procPath(process, "status"));
  std::string line;
  // Signal n is bit n - 1 of the mask: signal 2 gives 0x2.
  const std::uint64_t bit = std::uint64_t{1} << (signalNumber - 1);
  while (std::getline(file, line)) {
    // SigPnd lists signals sent to the one thread, ShdPnd those sent to the whole process, so
    // either may hold the bit. Both labels are 7 characters long, which `substr` skips.
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
      if ((std::stoull(line.substr(7), nullptr, 16) & bit) != 0) {
        return true;
      }
    }
  }
  return false;
}

bool isSignalBlocked(pid_t process, int signalNumber) {
  std::ifstream file(procPath(process, "status"));
  std::string line;
  const std::uint64_t bit = std::uint64_t{1} << (signalNumber - 1);
  while (std::getline(file, line)) {
    if (line.rfind("SigBlk:", 0) == 0) {
      return (std::stoull(line.substr(7), nullptr, 16) & bit) != 0;
    }
  }
  return false;
}
