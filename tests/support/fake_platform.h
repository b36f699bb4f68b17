#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

/// Thrown by `FakeProcess::exit` in place of ending the process.
struct ProgramExit {
  int code;  ///< the exit code the process would have ended with
};

/// What happened beneath the program, in order, as one list for the console, the file service
/// and the process of a `FakePlatform`, so that a test sees, for instance, that the terminal is
/// given back before the error report is written: "start", "clear", "show", "discard",
/// "restore" from the console; "create eredmeny.txt", "open bsa.txt", "read 4096", "write 128",
/// "close" from the file service; "stdout " and the bytes written, and "exit 2", from the
/// process.
using EventLog = std::vector<std::string>;

/// Files in memory, with faults to inject.
class FakeFileService : public FileService {
 public:
  /// Records its requests in `events` too.
  explicit FakeFileService(EventLog& events) : events_(events) {}

  /// Contents of the files by name: what reads see and what writes change.
  std::map<std::string, std::string> files;
  /// Names whose opening or creation fails, with the error number.
  std::map<std::string, ErrorNumber> openErrors;
  /// Bytes that writes can still store before the disk is full; negative for no limit.
  long long writeCapacity = -1;
  /// The error of every read from the `failingRead`-th one on (counting from 1); 0 for none.
  ErrorNumber readError = 0;
  int failingRead = 1;
  /// The error of every close; 0 for none.
  ErrorNumber closeError = 0;

  /// Every request of the file service alone, in order, e.g. "open aminosav.txt", "read 4096",
  /// "write 128", "close".
  std::vector<std::string> requests;
  /// The sizes of the write requests.
  std::vector<std::size_t> writeSizes;
  int readCalls = 0;

  /// Files that are open now.
  int openCount() const;

  ErrorNumber openForReading(const char* name, FileHandle& handle) override;
  ErrorNumber createForWriting(const char* name, FileHandle& handle) override;
  ErrorNumber read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                   std::size_t& got) override;
  ErrorNumber write(FileHandle handle, const unsigned char* bytes, std::size_t count) override;
  ErrorNumber close(FileHandle handle) override;

 private:
  /// Adds a request to `requests` and to the platform's events.
  void record(std::string request);

  struct OpenFile {
    std::string name;
    std::size_t position = 0;
    bool isOpen = false;
  };
  std::vector<OpenFile> open_;
  EventLog& events_;
};

/// A console that records what it shows and plays back scripted keys.
class FakeConsole : public Console {
 public:
  /// Records what it does in `events`.
  explicit FakeConsole(EventLog& events) : events_(events) {}

  /// Everything shown, as code page 852 bytes, with the echo of the final wait:
  /// typed bytes, "\b \b" for an erased character, CR LF for Enter.
  std::string screen;
  /// The size of each pass of the screen buffer.
  std::vector<std::size_t> passes;
  /// Keys for `readKey`; once they are used up it gives `endOfInput`.
  std::deque<Key> keys;
  /// The break key counts as pressed once this many keys have been read; negative for never.
  int breakAfterKeys = -1;
  /// The break key counts as pressed after this many passes; negative for never.
  int breakAfterPasses = -1;

  int starts = 0;
  int restores = 0;
  int clears = 0;
  int discards = 0;
  int keysRead = 0;

  void start() override;
  void restore() override;
  void clearScreen() override;
  void show(const unsigned char* bytes, std::size_t count) override;
  Key readKey() override;
  void echo(const Key& key, LineInput& line) override;
  void eraseEchoed(LineInput& line) override;
  bool breakPending() override;
  void discardTypeAhead() override;

 private:
  EventLog& events_;
};

/// Records standard output; ends by throwing `ProgramExit`.
class FakeProcess : public Process {
 public:
  /// Records its writes and its end in `events` too.
  explicit FakeProcess(EventLog& events) : events_(events) {}

  /// Everything written to standard output.
  std::string standardOutput;
  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;

 private:
  EventLog& events_;
};

/// The three together, with their one list of events, ready to hand to a frame.
struct FakePlatform {
  FakePlatform() = default;
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  EventLog events;  ///< what the three did, in order
  FakeConsole console{events};
  FakeFileService files{events};
  FakeProcess process{events};

  Platform platform() { return {&console, &files, &process}; }
};

/// Whether `events` holds these, in this order, with or without others between them. An event is
/// matched by its whole text or by its first word: "stdout" stands for any write to standard
/// output.
bool hasInOrder(const EventLog& events, std::initializer_list<std::string_view> expected);

/// A typed character, for scripting the final wait; other keys are `keyOf` their kind.
Key characterKey(const std::string& bytes);

/// Runs `step` and gives the exit code it ended the process with, or -1 if it returned.
template <typename Step>
int exitCodeOf(Step&& step) {
  try {
    step();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}
