/*
 * Gives a test a temporary directory of its own, created by the constructor and deleted with its
 * contents by the destructor. The methods take names relative to it and turn them into full paths
 * through pathOf. Those that change something throw when it fails, while the yes-or-no queries
 * take an error as false or missing. entryState describes an entry in words, so that a test can
 * compare the program's files before and after a run as plain strings.
 */
#include "support/test_directory.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "support/sample_files.h"

namespace {

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TestDirectory::TestDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "protein-report-end-to-end-XXXXXX").string();
  // mkdtemp replaces the X's in pattern itself, so path_ can be set only after it succeeded.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TestDirectory::~TestDirectory() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TestDirectory::pathOf(std::string_view name) const {
  // The / operator drops the left side when the right one is absolute, so name has to be relative
  // to stay inside the directory.
  return (std::filesystem::path(path_) / name).string();
}

void TestDirectory::writeFile(std::string_view name, std::string_view bytes) const {
  std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the disk only at the flush; without it a failed write would go
  // unnoticed in the stream's destructor.
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + pathOf(name));
  }
}

void TestDirectory::copySample(std::string_view name) const {
  writeFile(name, readSampleFile(name));
}

void TestDirectory::copySamples() const {
  copySample("aminosav.txt");
  copySample("bsa.txt");
}

void TestDirectory::makeDirectory(std::string_view name) const {
  std::filesystem::create_directory(pathOf(name));
}

void TestDirectory::makeSymbolicLink(std::string_view name, std::string_view target) const {
  // The target is stored as given, not passed through pathOf: a relative one is resolved from the
  // link's own directory, and it need not exist.
  std::filesystem::create_symlink(target, pathOf(name));
}

void TestDirectory::makeHardLink(std::string_view name, std::string_view target) const {
  // Here both names lie in the directory, and the target has to exist already.
  std::filesystem::create_hard_link(pathOf(target), pathOf(name));
}

bool TestDirectory::sameFile(std::string_view name, std::string_view other) const {
  std::error_code ignored;
  // Links are followed, so a link and the file it leads to count as the same.
  return std::filesystem::equivalent(pathOf(name), pathOf(other), ignored);
}

void TestDirectory::remove(std::string_view name) const {
  // A missing name is no error here.
  std::filesystem::remove(pathOf(name));
}

void TestDirectory::rename(std::string_view name, std::string_view newName) const {
  std::filesystem::rename(pathOf(name), pathOf(newName));
}

void TestDirectory::makeFifo(std::string_view name) const {
  // The process's umask takes its bits away from 0666.
  if (mkfifo(pathOf(name).c_str(), 0666) != 0) {
    throw std::system_error(errno, std::generic_category(), "mkfifo " + pathOf(name));
  }
}

void TestDirectory::setMode(std::string_view name, unsigned mode) const {
  std::filesystem::permissions(pathOf(name), static_cast<std::filesystem::perms>(mode));
}

unsigned TestDirectory::modeOf(std::string_view name) const {
  // The mask keeps the nine permission bits together with set-user-ID, set-group-ID and sticky.
  return static_cast<unsigned>(std::filesystem::status(pathOf(name)).permissions()) & 07777U;
}

bool TestDirectory::exists(std::string_view name) const {
  std::error_code ignored;
  // Looks at the entry itself, so a dangling link exists too.
  return std::filesystem::symlink_status(pathOf(name), ignored).type() !=
         std::filesystem::file_type::not_found;
}

bool TestDirectory::isDirectory(std::string_view name) const {
  std::error_code ignored;
  return std::filesystem::is_directory(pathOf(name), ignored);
}

std::string TestDirectory::entryState(std::string_view name) const {
  std::error_code error;
  const std::filesystem::path path = pathOf(name);
  switch (std::filesystem::symlink_status(path, error).type()) {
    case std::filesystem::file_type::not_found:
      return "missing";
    case std::filesystem::file_type::symlink: {
      const std::string target = std::filesystem::read_symlink(path, error).string();
      // This follows the link, unlike symlink_status above, and so tells whether its target is
      // there.
      const bool leads = std::filesystem::exists(path, error);
      return "a link to \"" + target + "\", " +
             (leads ? "leading to " + contentsOf(name) : "dangling");
    }
    case std::filesystem::file_type::directory:
      return "a directory";
    default:
      return "a file holding " + contentsOf(name);
  }
}

std::vector<std::string> TestDirectory::stateOfTheProgramsFiles() const {
  // The order is fixed, so two of these lists can be compared entry by entry.
  return {entryState("aminosav.txt"), entryState("bsa.txt"), entryState("eredmeny.txt")};
}

std::string TestDirectory::readFile(std::string_view name) const {
  return readWholeFile(pathOf(name));
}

std::string TestDirectory::contentsOf(std::string_view name) const {
  // A file that cannot be opened reads as empty instead of throwing as in readFile, so entryState
  // can describe it all the same.
  std::ifstream in(pathOf(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
