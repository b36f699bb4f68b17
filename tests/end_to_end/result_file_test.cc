// What keeps "eredmeny.txt" from being created or written: a read-only file of that name, for
// root too, whatever its size; a link to one of the input files; a limit on the size of files; a
// directory with no room for a new entry; a current directory that no longer exists. Each stops
// the run with its own error number.

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "harness/program_runner.h"
#include "harness/whole_run.h"
#include "support/case_name.h"
#include "support/one_file_layouts.h"
#include "support/sample_files.h"
#include "support/sample_report.h"
#include "support/screen_text.h"
#include "support/test_directory.h"

namespace {

/// Names for the terminals of a run that a test goes through.
std::string terminalCaseName(const std::string& name, Terminal terminal) {
  return name + "_" + terminalName(terminal);
}

const auto kAllTerminals =
    ::testing::Values(Terminal::none, Terminal::pseudo, Terminal::outputRedirected);

struct ExistingFileCase {
  std::string name;  ///< the test's name
  unsigned mode;     ///< the permission bits of the existing "eredmeny.txt"
  bool readOnly;     ///< no write bit at all: the file counts as read-only, for root too
};

class ExistingResultFileTest
    : public ::testing::TestWithParam<std::tuple<ExistingFileCase, Terminal>> {};

// A file whose mode has no write bit is read-only as on the PC, whoever runs the program: the
// run stops right after the clearing of the screen, and leaves the file as it was. A single write
// bit, even without read bits, lets the run empty it and write its report.
TEST_P(ExistingResultFileTest, ReadOnlyFileStopsTheRunUntouched) {
  const auto& [existing, terminal] = GetParam();
  const std::string oldResult = "3. feladat\r\nfrom an earlier run\r\n";
  TestDirectory directory;
  directory.copySamples();
  directory.writeFile("eredmeny.txt", oldResult);
  directory.setMode("eredmeny.txt", existing.mode);

  const std::string report = existing.readOnly ? "" : sampleReport();
  const int errorNumber = existing.readOnly ? 5 : 0;
  const WholeRun run = runToEnd(directory, terminal, report, errorNumber);

  EXPECT_TRUE(showedReport(run, terminal, report, errorNumber));
  EXPECT_EQ(directory.modeOf("eredmeny.txt"), existing.mode);
  directory.setMode("eredmeny.txt", 0600);  // so that the test can read it, root or not
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(existing.readOnly ? oldResult : resultFile(kSampleFormula)));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ExistingResultFileTest,
    ::testing::Combine(::testing::Values(ExistingFileCase{"ReadableForAll", 0444, true},
                                         ExistingFileCase{"ReadableAndExecutable", 0555, true},
                                         ExistingFileCase{"ReadableForTheOwner", 0400, true},
                                         ExistingFileCase{"NoPermissions", 0000, true},
                                         ExistingFileCase{"WritableOnly", 0200, false},
                                         ExistingFileCase{"Writable", 0644, false}),
                       kAllTerminals),
    [](const ::testing::TestParamInfo<ExistingResultFileTest::ParamType>& info) {
      return terminalCaseName(std::get<0>(info.param).name, std::get<1>(info.param));
    });

// A read-only file too large for a size of 32 bits (a sparse one of 5 GiB) is read-only all the
// same, on a 32-bit target too: a program that could not read its mode would empty it.
TEST(LargeResultFileTest, ReadOnlyFileBeyondFourGigabytesStopsTheRunUntouched) {
  constexpr off_t kSize = off_t{5} << 30;
  TestDirectory directory;
  directory.copySample("aminosav.txt");
  directory.copySample("bsa.txt");
  directory.writeFile("eredmeny.txt", "");
  const std::string path = directory.path() + "/eredmeny.txt";
  ASSERT_EQ(truncate(path.c_str(), kSize), 0);
  directory.setMode("eredmeny.txt", 0444);

  const WholeRun run = runToEnd(directory, Terminal::none, "", 5);

  EXPECT_TRUE(showedReport(run, Terminal::none, "", 5));
  struct stat found {};
  ASSERT_EQ(stat(path.c_str(), &found), 0);
  EXPECT_EQ(found.st_size, kSize);
}

struct LinkCase {
  std::string name;  ///< the test's name
  bool symbolic;     ///< a symbolic link; else a second name of the same file (a hard link)
  std::string file;  ///< the file that "eredmeny.txt" is another name of
  bool byFullPath;   ///< the symbolic link names the file by its full path
  bool isInput;      ///< the file is one of the inputs: the run is refused
};

class ResultFileLinkTest : public ::testing::TestWithParam<std::tuple<LinkCase, Terminal>> {};

// Created over an input, the result file would empty the input before the program reads it.
// Such a link stops the run with error 5 right after the clearing of the screen, and all three
// names keep what they had. A link to any other file is followed: that file gets the report.
TEST_P(ResultFileLinkTest, NeverEmptiesAnInputAndFollowsOtherLinks) {
  const auto& [link, terminal] = GetParam();
  TestDirectory directory;
  directory.copySamples();
  directory.writeFile("older.txt", "3. feladat\r\nfrom an earlier run\r\n");
  const std::string before = directory.readFile(link.file);
  const std::string table = directory.readFile("aminosav.txt");
  const std::string sequence = directory.readFile("bsa.txt");
  if (link.symbolic) {
    directory.makeSymbolicLink("eredmeny.txt",
                               link.byFullPath ? directory.pathOf(link.file) : link.file);
  } else {
    directory.makeHardLink("eredmeny.txt", link.file);
  }

  const std::string report = link.isInput ? "" : sampleReport();
  const int errorNumber = link.isInput ? 5 : 0;
  const WholeRun run = runToEnd(directory, terminal, report, errorNumber);

  EXPECT_TRUE(showedReport(run, terminal, report, errorNumber));
  EXPECT_TRUE(directory.sameFile("eredmeny.txt", link.file)) << "the link is gone";
  EXPECT_EQ(visibleBytes(directory.readFile(link.file)),
            visibleBytes(link.isInput ? before : resultFile(kSampleFormula)));
  if (link.file != "aminosav.txt") {
    EXPECT_EQ(directory.readFile("aminosav.txt"), table);
  }
  if (link.file != "bsa.txt") {
    EXPECT_EQ(directory.readFile("bsa.txt"), sequence);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, ResultFileLinkTest,
    ::testing::Combine(
        ::testing::Values(LinkCase{"SymbolicLinkToTheTable", true, "aminosav.txt", false, true},
                          LinkCase{"SymbolicLinkToTheSequence", true, "bsa.txt", false, true},
                          LinkCase{"SymbolicLinkByFullPathToTheSequence", true, "bsa.txt", true,
                                   true},
                          LinkCase{"HardLinkToTheTable", false, "aminosav.txt", false, true},
                          LinkCase{"HardLinkToTheSequence", false, "bsa.txt", false, true},
                          LinkCase{"SymbolicLinkToAnotherFile", true, "older.txt", false, false},
                          LinkCase{"HardLinkToAnotherFile", false, "older.txt", false, false}),
        ::testing::Values(Terminal::none, Terminal::pseudo)),
    [](const ::testing::TestParamInfo<ResultFileLinkTest::ParamType>& info) {
      return terminalCaseName(std::get<0>(info.param).name, std::get<1>(info.param));
    });

/// Binds the file `from` of the child's directory onto the entry `onto`, in a mount namespace of
/// the child's own: both names are then one file of one link, and nothing of it reaches the test.
std::function<bool()> boundOnto(const std::string& directory, const std::string& from,
                                const std::string& onto) {
  return [from = directory + "/" + from, onto = directory + "/" + onto] {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
  };
}

/// Whether this process may make a mount namespace and mount in it, tried in a child of its own.
bool mayMountInANamespace() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(unshare(CLONE_NEWNS) == 0 &&
                  mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
              ? 0
              : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

struct OneFileCase {
  std::string name;  ///< the test's name
  /// Lays out the directory, the sample files there; the result of an earlier run, if any, too.
  std::function<void(const TestDirectory&)> prepare;
  /// Files bound onto entries in the child: from, onto; none when empty.
  std::pair<std::string, std::string> bound = {};
};

class OneFileUnderTwoNamesTest : public ::testing::TestWithParam<OneFileCase> {};

// Whatever leads from "eredmeny.txt" to an input, or from an input to it (links of every kind,
// chains of them, a link to a missing file, a file mounted on another), creating it would empty
// or make that input. The run stops with error 5 right after the clearing of the screen, and
// nothing changes: each of the three names is what it was, with its bytes and its link's target.
TEST_P(OneFileUnderTwoNamesTest, StopsWithError5AndLeavesAllThreeNamesAsTheyWere) {
  const OneFileCase& layout = GetParam();
  if (!layout.bound.first.empty() && !mayMountInANamespace()) {
    GTEST_SKIP() << "no mount namespace of the test's own here";
  }
  TestDirectory directory;
  directory.copySamples();
  directory.writeFile("older.txt", "3. feladat\r\nfrom an earlier run\r\n");
  layout.prepare(directory);
  const std::vector<std::string> before = directory.stateOfTheProgramsFiles();
  RunOptions options;
  if (!layout.bound.first.empty()) {
    options.childSetup = boundOnto(directory.path(), layout.bound.first, layout.bound.second);
  }

  const WholeRun run = runToEnd(directory, Terminal::none, "", 5, options);

  EXPECT_TRUE(showedReport(run, Terminal::none, "", 5));
  EXPECT_EQ(directory.stateOfTheProgramsFiles(), before);
}

/// The layouts of links that every build goes through, and files mounted on others.
std::vector<OneFileCase> oneFileCases() {
  std::vector<OneFileCase> cases;
  for (const OneFileLayout& layout : layoutsOfOneFileByLinks()) {
    cases.push_back({layout.name, layout.prepare});
  }
  cases.push_back({"TableMountedOnTheResultFile",
                   [](const TestDirectory& d) { d.writeFile("eredmeny.txt", "an older result"); },
                   {"aminosav.txt", "eredmeny.txt"}});
  cases.push_back(
      {"ResultFileMountedOnTheSequence",
       [](const TestDirectory& d) { d.writeFile("eredmeny.txt", readSampleFile("bsa.txt")); },
       {"eredmeny.txt", "bsa.txt"}});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, OneFileUnderTwoNamesTest, ::testing::ValuesIn(oneFileCases()),
                         CaseName());

struct SizeLimitCase {
  std::string name;  ///< the test's name
  rlim_t limit;      ///< RLIMIT_FSIZE of the program, in bytes
};

class FileSizeLimitTest : public ::testing::TestWithParam<std::tuple<SizeLimitCase, Terminal>> {};

// The result file goes out in blocks of 128 bytes, each when its last byte is written, within a
// line of the listing. The disk takes the bytes up to the limit, not whole blocks, and the write
// of the block that crosses it is short: error 101, as on a full disk, at that block. The signal
// of the limit ends nothing.
TEST_P(FileSizeLimitTest, StopsWithError101AtTheBlockThatCrossesTheLimit) {
  const auto& [sizeLimit, terminal] = GetParam();
  TestDirectory directory;
  directory.copySamples();
  RunOptions options;
  options.limits = {{RLIMIT_FSIZE, sizeLimit.limit}};

  const std::size_t crossingBlockEnd = (sizeLimit.limit / 128 + 1) * 128;
  const std::string screen = linesThroughByte(sampleMassListing(), crossingBlockEnd);
  const WholeRun run = runToEnd(directory, terminal, screen, 101, options);

  EXPECT_TRUE(showedReport(run, terminal, screen, 101));
  EXPECT_EQ(visibleBytes(directory.readFile("eredmeny.txt")),
            visibleBytes(resultFile(kSampleFormula).substr(0, sizeLimit.limit)));
  if (terminal != Terminal::none) {
    EXPECT_TRUE(sameModes(run.modesAfter, run.modesBefore));
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimitTest,
                         ::testing::Combine(::testing::Values(SizeLimitCase{"HundredBytes", 100},
                                                              SizeLimitCase{"TwoHundredBytes", 200},
                                                              SizeLimitCase{"NoBytes", 0}),
                                            kAllTerminals),
                         [](const ::testing::TestParamInfo<FileSizeLimitTest::ParamType>& info) {
                           return terminalCaseName(std::get<0>(info.param).name,
                                                   std::get<1>(info.param));
                         });

/// Writes a file with these bytes in the current directory, from a child; false on failure.
bool writeFileHere(const std::string& name, const std::string& bytes) {
  const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    return false;
  }
  const bool written =
      write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(file) == 0 && written;
}

/// Makes the child's directory a file system that holds both sample files and has no room for
/// one more entry: a tmpfs with an inode for the directory and each file and no more, mounted in
/// a mount namespace of the child's own, so that nothing of it reaches the test.
std::function<bool()> directoryWithoutRoom(const std::string& path) {
  const std::string table = readSampleFile("aminosav.txt");
  const std::string sequence = readSampleFile("bsa.txt");
  return [path, table, sequence] {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", path.c_str(), "tmpfs", 0, "nr_inodes=3,size=1m") == 0 &&
           chdir(path.c_str()) == 0 && writeFileHere("aminosav.txt", table) &&
           writeFileHere("bsa.txt", sequence);
  };
}

class CreationErrorTest : public ::testing::TestWithParam<Terminal> {};

// No free inode: the new entry finds no room, which is access denied (5), not a short write.
TEST_P(CreationErrorTest, NoRoomForANewEntryIsAccessDenied) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "mounting a file system of its own needs root";
  }
  const Terminal terminal = GetParam();
  TestDirectory directory;
  RunOptions options;
  options.childSetup = directoryWithoutRoom(directory.path());

  const WholeRun run = runToEnd(directory, terminal, "", 5, options);

  EXPECT_TRUE(showedReport(run, terminal, "", 5));
}

// The program runs in a directory that has been removed: its path is not found (3).
TEST_P(CreationErrorTest, RemovedCurrentDirectoryIsPathNotFound) {
  const Terminal terminal = GetParam();
  TestDirectory directory;
  RunOptions options;
  options.childSetup = [path = directory.path()] { return rmdir(path.c_str()) == 0; };

  const WholeRun run = runToEnd(directory, terminal, "", 3, options);

  EXPECT_TRUE(showedReport(run, terminal, "", 3));
}

INSTANTIATE_TEST_SUITE_P(Terminals, CreationErrorTest, kAllTerminals,
                         [](const ::testing::TestParamInfo<Terminal>& info) {
                           return terminalName(info.param);
                         });

}  // namespace
