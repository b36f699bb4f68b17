/*
 * Keeps files, console and process in memory, so that a test can script failures and input
 * beforehand and look at the results afterwards. Calls act on plain fields such as the file
 * contents, the key queue and the screen text, and many also append an entry to an event log.
 * Ending the program throws instead of leaving the test, and hasInOrder then checks the order of
 * the logged events.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

int FakeFileService::openCount() const {
  return static_cast<int>(
      std::count_if(open_.begin(), open_.end(), [](const OpenFile& file) { return file.isOpen; }));
}

// A scripted error comes before the look-up, so it applies to a missing file too. The handle is
// the index of a new entry; closing only marks that entry, so a closed handle is not given out
// again.
ErrorNumber FakeFileService::openForReading(const char* name, FileHandle& handle) {
  record(std::string("open ") + name);
  if (auto error = openErrors.find(name); error != openErrors.end()) {
    return error->second;
  }
  if (files.find(name) == files.end()) {
    return kFileNotFound;
  }
  open_.push_back({name, 0, true});
  handle = static_cast<FileHandle>(open_.size() - 1);
  return 0;
}

// The contents are emptied only after the scripted error is ruled out: a failed create leaves an
// existing file as it was.
ErrorNumber FakeFileService::createForWriting(const char* name, FileHandle& handle) {
  record(std::string("create ") + name);
  if (auto error = openErrors.find(name); error != openErrors.end()) {
    return error->second;
  }
  files[name].clear();
  open_.push_back({name, 0, true});
  handle = static_cast<FileHandle>(open_.size() - 1);
  return 0;
}

ErrorNumber FakeFileService::read(FileHandle handle, unsigned char* buffer, std::size_t capacity,
                                  std::size_t& got) {
  record("read " + std::to_string(capacity));
  ++readCalls;
  got = 0;
  if (handle < 0 || static_cast<std::size_t>(handle) >= open_.size() || !open_[handle].isOpen) {
    return kInvalidFileHandle;
  }
  // Failure lasts from that call on: with failingRead 2 the first read works and the later ones
  // fail. Calls with an invalid handle count too.
  if (readError != 0 && readCalls >= failingRead) {
    return readError;
  }
  OpenFile& file = open_[handle];
  const std::string& contents = files[file.name];
  // The inner min keeps the subtraction from wrapping when the file was emptied after this handle
  // had read on. With 10 bytes, position 8 and capacity 4, got is 2; at the end it is 0, with no
  // error.
  got = std::min(capacity, contents.size() - std::min(contents.size(), file.position));
  std::memcpy(buffer, contents.data() + file.position, got);
  file.position += got;
  return 0;
}

ErrorNumber FakeFileService::write(FileHandle handle, const unsigned char* bytes,
                                   std::size_t count) {
  record("write " + std::to_string(count));
  writeSizes.push_back(count);
  if (handle < 0 || static_cast<std::size_t>(handle) >= open_.size() || !open_[handle].isOpen) {
    return kInvalidFileHandle;
  }
  std::size_t stored = count;
  // A negative capacity means no limit; otherwise it is one budget for all files. With 5 left, a
  // write of 8 stores 5, leaves 0 and returns kDiskWriteError.
  if (writeCapacity >= 0) {
    stored = std::min(count, static_cast<std::size_t>(writeCapacity));
    writeCapacity -= static_cast<long long>(stored);
  }
  files[open_[handle].name].append(reinterpret_cast<const char*>(bytes), stored);
  return stored < count ? kDiskWriteError : 0;
}

ErrorNumber FakeFileService::close(FileHandle handle) {
  record("close");
  if (handle < 0 || static_cast<std::size_t>(handle) >= open_.size() || !open_[handle].isOpen) {
    return kInvalidFileHandle;
  }
  // The handle is closed even when closeError reports a failure.
  open_[handle].isOpen = false;
  return closeError;
}

void FakeFileService::record(std::string request) {
  events_.push_back(request);
  requests.push_back(std::move(request));
}

void FakeConsole::start() {
  ++starts;
  events_.emplace_back("start");
}

void FakeConsole::restore() {
  ++restores;
  events_.emplace_back("restore");
}

void FakeConsole::clearScreen() {
  ++clears;
  events_.emplace_back("clear");
}

void FakeConsole::show(const unsigned char* bytes, std::size_t count) {
  screen.append(reinterpret_cast<const char*>(bytes), count);
  passes.push_back(count);
  events_.emplace_back("show");
}

Key FakeConsole::readKey() {
  ++keysRead;
  if (keys.empty()) {
    return keyOf(KeyKind::endOfInput);
  }
  Key key = keys.front();
  keys.pop_front();
  return key;
}

void FakeConsole::echo(const Key& key, LineInput& /*line*/) {
  if (key.kind == KeyKind::enter) {
    screen += "\r\n";
  } else {
    screen.append(reinterpret_cast<const char*>(key.bytes), key.length);
  }
}

void FakeConsole::eraseEchoed(LineInput& /*line*/) {
  screen += "\b \b";
}

// Negative limits switch a condition off, and asking does not clear the break. A limit of 0 makes
// it pending from the start.
bool FakeConsole::breakPending() {
  return (breakAfterKeys >= 0 && keysRead >= breakAfterKeys) ||
         (breakAfterPasses >= 0 && static_cast<int>(passes.size()) >= breakAfterPasses);
}

void FakeConsole::discardTypeAhead() {
  ++discards;
  keys.clear();
  events_.emplace_back("discard");
}

void FakeProcess::writeStandardOutput(const char* bytes, std::size_t count) {
  standardOutput.append(bytes, count);
  events_.push_back("stdout " + std::string(bytes, count));
}

// The exception keeps control from returning to the caller, as a real exit would; the event is
// logged first.
void FakeProcess::exit(int code) {
  events_.push_back("exit " + std::to_string(code));
  throw ProgramExit{code};
}

// Other events may lie between the expected ones. An expected text matches a whole event or its
// leading words: "write" matches "write 12".
bool hasInOrder(const EventLog& events, std::initializer_list<std::string_view> expected) {
  auto next = events.begin();
  for (std::string_view wanted : expected) {
    next = std::find_if(next, events.end(), [wanted](std::string_view event) {
      return event == wanted ||
             (event.size() > wanted.size() && event.substr(0, wanted.size()) == wanted &&
              event[wanted.size()] == ' ');
    });
    if (next == events.end()) {
      return false;
    }
    // Steps past the match, so that one event cannot satisfy two expected entries.
    ++next;
  }
  return true;
}

Key characterKey(const std::string& bytes) {
  Key key{};
  key.kind = KeyKind::character;
  key.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), sizeof key.bytes));
  std::memcpy(key.bytes, bytes.data(), key.length);
  return key;
}
