/*
 * Runs `isAnInput` over a table of cases, each giving what the result's name and the two inputs'
 * names lead to. The result's identity goes in directly, while the inputs are looked up by name in
 * a fake backed by a map. The fake also counts how often the current directory is asked for, so a
 * case fixes both the answer and the look-ups spent on it.
 */
#include "platform/file_identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

FileIdentity fileAt(std::uint64_t volume, std::uint64_t index) {
  FileIdentity identity{};
  identity.kind = FileKind::file;
  identity.volume = volume;
  identity.index = index;
  return identity;
}

/// An absent entry `name` in the current directory, or in the directory at `volume` and `index`.
FileIdentity absent(const char* name, bool inCurrentDirectory, std::uint64_t volume = 0,
                    std::uint64_t index = 0) {
  FileIdentity identity{};
  identity.kind = FileKind::absent;
  identity.inCurrentDirectory = inCurrentDirectory;
  identity.volume = volume;
  identity.index = index;
  // The identity starts zero-filled, so its last byte stays 0 and ends the name even where
  // `strncpy` cuts a longer one.
  std::strncpy(identity.name, name, kEntryNameCapacity - 1);
  return identity;
}

FileIdentity ofKind(FileKind kind) {
  FileIdentity identity{};
  identity.kind = kind;
  return identity;
}

/// Names and what they lead to; counts the look-ups of the current directory.
class FakeIdentities : public FileIdentities {
 public:
  void identify(const char* name, FileIdentity& identity) override {
    if (std::string(name) == ".") {
      ++currentDirectoryLookUps;
    }
    auto found = identities.find(name);
    // A name missing from the map leads to nothing, so it matches no result.
    identity = found == identities.end() ? ofKind(FileKind::nothing) : found->second;
  }

  std::map<std::string, FileIdentity> identities;
  int currentDirectoryLookUps = 0;
};

// The loop of the test stores `table` and `sequence` under these same two names.
constexpr const char* kInputs[] = {"aminosav.txt", "bsa.txt"};

struct IdentityCase {
  const char* name;
  FileIdentity result;          ///< what the result file's name leads to
  FileIdentity table;           ///< what "aminosav.txt" leads to
  FileIdentity sequence;        ///< what "bsa.txt" leads to
  bool isInput;                 ///< expected
  int currentDirectoryLookUps;  ///< expected: at most one, and only when it decides
};

}  // namespace

TEST(FileIdentityTest, ComparesFilesAndTheEntriesThatCreatingWouldMake) {
  // The current directory is volume 1, index 5 throughout. An absent `bsa.txt` at (1, 5) therefore
  // matches the one made in the current directory after one look-up, and at (1, 6) it does not. In
  // that second case both inputs need the directory, yet the count stays 1 because the first
  // look-up is kept. Names that differ, or two entries both in the current directory, are settled
  // with no look-up.
  const IdentityCase cases[] = {
      {"plain files", fileAt(1, 30), fileAt(1, 10), fileAt(1, 20), false, 0},
      {"the same file as the sequence", fileAt(1, 20), fileAt(1, 10), fileAt(1, 20), true, 0},
      {"the same index on another volume", fileAt(2, 20), fileAt(1, 10), fileAt(1, 20), false, 0},
      {"absent, the inputs there", absent("eredmeny.txt", true), fileAt(1, 10), fileAt(1, 20),
       false, 0},
      {"absent where the missing sequence would be", absent("bsa.txt", true), fileAt(1, 10),
       absent("bsa.txt", true), true, 0},
      {"absent beside a missing sequence", absent("eredmeny.txt", true), fileAt(1, 10),
       absent("bsa.txt", true), false, 0},
      {"absent in this directory by its path", absent("bsa.txt", false, 1, 5), fileAt(1, 10),
       absent("bsa.txt", true), true, 1},
      {"absent of that name in another directory", absent("bsa.txt", false, 1, 6),
       absent("bsa.txt", true), absent("bsa.txt", true), false, 1},
      {"absent both in other directories", absent("bsa.txt", false, 1, 6), fileAt(1, 10),
       absent("bsa.txt", false, 1, 6), true, 0},
      {"a link to where the system does not show, a missing input", ofKind(FileKind::unknown),
       fileAt(1, 10), absent("bsa.txt", true), true, 0},
      {"a link to where the system does not show, both inputs there", ofKind(FileKind::unknown),
       fileAt(1, 10), fileAt(1, 20), false, 0},
      {"nothing can be made", ofKind(FileKind::nothing), ofKind(FileKind::nothing),
       ofKind(FileKind::nothing), false, 0},
  };
  for (const IdentityCase& c : cases) {
    FakeIdentities files;
    files.identities = {{".", fileAt(1, 5)}, {"aminosav.txt", c.table}, {"bsa.txt", c.sequence}};
    EXPECT_EQ(isAnInput(files, c.result, kInputs), c.isInput) << c.name;
    EXPECT_EQ(files.currentDirectoryLookUps, c.currentDirectoryLookUps) << c.name;
  }
}
