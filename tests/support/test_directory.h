#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A fresh directory of its own for one program run, so that tests can run in parallel; it is
/// removed with everything in it when the test ends.
class TestDirectory {
 public:
  TestDirectory();
  ~TestDirectory();
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  /// The directory's absolute path.
  const std::string& path() const { return path_; }
  /// The path of an entry of the directory.
  std::string pathOf(std::string_view name) const;

  /// Creates or replaces a file with exactly these bytes.
  void writeFile(std::string_view name, std::string_view bytes) const;
  /// Puts a copy of one of the shipped sample files (examples/) into the directory.
  void copySample(std::string_view name) const;
  /// Puts copies of both sample files, aminosav.txt and bsa.txt, into the directory.
  void copySamples() const;
  /// Creates a directory entry that is itself a directory.
  void makeDirectory(std::string_view name) const;
  /// Creates a symbolic link to target.
  void makeSymbolicLink(std::string_view name, std::string_view target) const;
  /// Gives the entry `target` of the directory a second name: a hard link, the same file.
  void makeHardLink(std::string_view name, std::string_view target) const;
  /// Whether two entries are the same file (device and inode), links followed.
  bool sameFile(std::string_view name, std::string_view other) const;
  /// Removes an entry; a link is removed, not what it leads to.
  void remove(std::string_view name) const;
  /// Gives an entry another name.
  void rename(std::string_view name, std::string_view newName) const;
  /// Creates a FIFO, a named pipe: opening it blocks until its other side is opened too.
  void makeFifo(std::string_view name) const;
  /// Sets the permission bits of an entry.
  void setMode(std::string_view name, unsigned mode) const;
  /// The permission bits of an entry.
  unsigned modeOf(std::string_view name) const;

  /// True when an entry of that name exists (a symbolic link counts as itself).
  bool exists(std::string_view name) const;
  /// True when an entry of that name is a directory.
  bool isDirectory(std::string_view name) const;
  /// What an entry is, for comparing before and after a run: missing, a directory, a file and
  /// its bytes, or a symbolic link, its target and what it leads to.
  std::string entryState(std::string_view name) const;
  /// The program's three files, aminosav.txt, bsa.txt and eredmeny.txt, each as `entryState`
  /// tells: what a user would see changed.
  std::vector<std::string> stateOfTheProgramsFiles() const;
  /// All bytes of a file; fails the test by exception when it cannot be read.
  std::string readFile(std::string_view name) const;
  /// All bytes of a file, or none while it is not there: for waiting until it is complete.
  std::string contentsOf(std::string_view name) const;

 private:
  std::string path_;
};
