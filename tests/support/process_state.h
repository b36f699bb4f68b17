#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// What a running process is doing, seen from outside through /proc: the system call it sleeps
// in, the files behind its descriptors, how much it has read. A test waits on these for a state
// that the process shows nowhere else, such as "waits for a key" or "blocked opening bsa.txt".
// Reading another process's system call and memory needs the right to trace it, which a test
// has over its own children (and root over every process).

/// What a process sleeps in, when it sleeps in a system call.
struct Sleep {
  enum class Kind : std::uint8_t {
    input,   ///< reading or waiting to read: read, readv, poll, ppoll, select
    output,  ///< writing: write, writev
    open,    ///< opening a file: open, openat
    other,   ///< any other system call
  };
  Kind kind = Kind::other;
  long systemCall = -1;          ///< the call's number
  std::vector<int> descriptors;  ///< those it reads, writes or waits on, where the call names them
  std::string path;              ///< the name it opens
};

/// The system call in which the process sleeps now; none while it runs or when it cannot be
/// seen.
std::optional<Sleep> sleepOf(pid_t process);

/// Whether the process sleeps in a wait for input on one of its descriptors for which
/// `isWanted` holds.
template <typename Predicate>
bool sleepsReading(pid_t process, Predicate isWanted) {
  const std::optional<Sleep> sleep = sleepOf(process);
  return sleep && sleep->kind == Sleep::Kind::input &&
         std::any_of(sleep->descriptors.begin(), sleep->descriptors.end(), isWanted);
}

/// Whether the process sleeps opening the file of that name, as the program names it.
bool sleepsOpening(pid_t process, const std::string& name);

/// What the process's descriptor refers to, as /proc/<pid>/fd shows it ("/dev/tty",
/// "pipe:[1234]", a path); empty when it has no such descriptor.
std::string descriptorTarget(pid_t process, int descriptor);

/// Whether one of the process's descriptors refers to that path.
bool hasDescriptorOf(pid_t process, const std::string& path);

/// Whether the process's descriptor is the terminal whose device number is `terminalDevice`,
/// directly or as /dev/tty, the controlling terminal (which a test's child has as its own).
bool isTerminalDescriptor(pid_t process, int descriptor, dev_t terminalDevice);

/// Whether the process's descriptor refers to the same file (inode) as the test's own.
bool isSameFile(pid_t process, int descriptor, int testDescriptor);

/// The bytes that the process has read so far with read calls of any kind ("rchar" of
/// /proc/<pid>/io); none when it cannot be seen.
std::optional<std::uint64_t> bytesReadBy(pid_t process);

/// Whether the signal has been sent to the process and not yet taken by it (SigPnd and ShdPnd
/// of /proc/<pid>/status): a signal that the process ignores is never pending, one that it
/// handles or that ends it is pending until it runs again.
bool isSignalPending(pid_t process, int signalNumber);

/// Whether the process holds the signal back (SigBlk of /proc/<pid>/status): sent, it stays
/// pending without acting.
bool isSignalBlocked(pid_t process, int signalNumber);
