#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A fresh directory of the test's own, so that tests can run in parallel; removed with
/// everything in it when the test ends.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& path() const { return path_; }

  /// Creates or replaces a file with exactly these bytes.
  void writeFile(std::string_view name, std::string_view bytes) const;
  /// Puts a copy of one of the shipped sample files (examples/) into the folder.
  void copySample(std::string_view name) const;
  /// Both sample files.
  void copySamples() const;
  void makeDirectory(std::string_view name) const;
  /// Takes the write permission away, which wine shows as the read-only attribute.
  void makeReadOnly(std::string_view name) const;

  bool exists(std::string_view name) const;
  bool isDirectory(std::string_view name) const;
  /// All bytes of a file; an empty text for a file that cannot be read.
  std::string readFile(std::string_view name) const;

 private:
  std::string pathOf(std::string_view name) const;

  std::string path_;
};

/// All bytes of one of the shipped sample files (examples/).
std::string sampleFile(std::string_view name);

/// The command that runs the Windows program under wine, in the build's wine prefix.
std::vector<std::string> wineCommand();
