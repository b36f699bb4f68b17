/*
 * Runs the file service against real files, folders and links in a temporary directory that the
 * fixture makes before a test and deletes after it. The tests keep a caller's order: opening or
 * creating gives a handle, reads or writes go through it, and closing ends its use. Results are
 * checked from two sides, by the error number returned and by what the file holds afterwards, read
 * back through a plain stream. The umask and the file size limit belong to the whole process, so
 * the tests that change them put them back before they check results.
 */
#include "platform/posix/posix_file_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A fresh directory of real files, removed afterwards.
class PosixFileServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp overwrites the six X's in place
    // with the name it made.
    char pattern[] = "/tmp/protein-report-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }

  void TearDown() override {
    std::string command = "rm -rf '" + directory_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  void writeFile(const std::string& name, const std::string& contents) const {
    // The temporary stream closes at the end of this statement, so the contents are in the file
    // before the test goes on. An older file of the name is emptied first.
    std::ofstream(path(name), std::ios::binary) << contents;
  }

  // A file that cannot be opened gives an empty string as well, so its permissions must let the
  // test read it.
  std::string contentsOf(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  // Made without input names; the test about links to inputs builds a service of its own.
  PosixFileService files;
  std::string directory_;
};

}  // namespace

TEST_F(PosixFileServiceTest, ReadsAFileInBlocksToItsEnd) {
  writeFile("aminosav.txt", "Glicin\r\nG\r\n");
  FileHandle handle = -1;
  ASSERT_EQ(files.openForReading(path("aminosav.txt").c_str(), handle), 0);
  // The descriptor must not be passed on to a program that this process might execute.
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  unsigned char buffer[4];
  std::string got;
  std::size_t count = 0;
  std::vector<std::size_t> blocks;
  // The count of 0 that marks the end is recorded too, since the loop tests it last. A failing
  // read leaves the test at once and cannot loop forever.
  do {
    ASSERT_EQ(files.read(handle, buffer, sizeof buffer, count), 0);
    blocks.push_back(count);
    got.append(reinterpret_cast<const char*>(buffer), count);
  } while (count > 0);
  EXPECT_EQ(got, "Glicin\r\nG\r\n");
  // Eleven bytes through a buffer of four: "Glic", "in\r\n", then the three bytes "G\r\n", and 0
  // at the end.
  EXPECT_EQ(blocks, (std::vector<std::size_t>{4, 4, 3, 0}));
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(PosixFileServiceTest, OpeningFailuresGiveTheirNumbers) {
  writeFile("plain", "x");
  ASSERT_EQ(mkdir(path("folder").c_str(), 0777), 0);
  struct Case {
    std::string name;
    ErrorNumber expected;
  };
  // For reading, a missing file and a missing folder both give 2. A path that leads through a
  // plain file, or a name longer than the system takes, gives 3.
  const Case cases[] = {
      {path("missing.txt"), 2},
      {path("missing-folder/bsa.txt"), 2},
      {path("plain/bsa.txt"), 3},  // a file where a folder should be
      {path(std::string(5000, 'a')), 3},
  };
  for (const Case& c : cases) {
    FileHandle handle = 7;
    EXPECT_EQ(files.openForReading(c.name.c_str(), handle), c.expected) << c.name.substr(0, 80);
  }
}

TEST_F(PosixFileServiceTest, FolderOpensButFailsItsFirstReadAsAccessDenied) {
  ASSERT_EQ(mkdir(path("aminosav.txt").c_str(), 0777), 0);
  FileHandle handle = -1;
  // POSIX lets a folder be opened for reading, so the failure shows only at the first read.
  ASSERT_EQ(files.openForReading(path("aminosav.txt").c_str(), handle), 0);
  unsigned char buffer[16];
  // Starts at a value that no read into 16 bytes could give, to show that a failed read sets the
  // count to 0.
  std::size_t got = 99;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 5);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(PosixFileServiceTest, CreatingOverAFolderIsAccessDenied) {
  ASSERT_EQ(mkdir(path("eredmeny.txt").c_str(), 0777), 0);
  FileHandle handle = -1;
  EXPECT_EQ(files.createForWriting(path("eredmeny.txt").c_str(), handle), 5);
}

// Read-only as the PC's attribute is: for every user, root too, whom the permissions would let
// write.
TEST_F(PosixFileServiceTest, CreatingOverAReadOnlyFileIsAccessDenied) {
  // None of these modes has a write bit for anyone; the read and execute bits vary to show that
  // they do not matter.
  for (mode_t mode : {mode_t{0444}, mode_t{0555}, mode_t{0400}, mode_t{0000}}) {
    writeFile("eredmeny.txt", "old");
    ASSERT_EQ(chmod(path("eredmeny.txt").c_str(), mode), 0);
    FileHandle handle = -1;
    EXPECT_EQ(files.createForWriting(path("eredmeny.txt").c_str(), handle), 5)
        << "mode " << std::oct << mode;
    // A failed expectation does not end the test, so a handle that was given after all is closed
    // here, not leaked into the next round.
    if (handle >= 0) {
      files.close(handle);
    }
    struct stat status {};
    ASSERT_EQ(stat(path("eredmeny.txt").c_str(), &status), 0);
    // The refused request must leave the mode alone too; the mask drops the file type bits.
    EXPECT_EQ(status.st_mode & 07777, mode);
    // Only after the mode was checked: an ordinary user could otherwise neither read the file back
    // at mode 0000 nor rewrite it in the next round.
    ASSERT_EQ(chmod(path("eredmeny.txt").c_str(), 0600), 0);
    EXPECT_EQ(contentsOf("eredmeny.txt"), "old") << "mode " << std::oct << mode;
  }
}

TEST_F(PosixFileServiceTest, ReadOnlyMeansNoWriteBitAtAllAndGoesThroughLinks) {
  // A link to such a file is the file; a file that only its owner may write is no read-only one.
  writeFile("old.txt", "old");
  ASSERT_EQ(chmod(path("old.txt").c_str(), 0444), 0);
  ASSERT_EQ(symlink(path("old.txt").c_str(), path("link.txt").c_str()), 0);
  FileHandle handle = -1;
  EXPECT_EQ(files.createForWriting(path("link.txt").c_str(), handle), 5);
  writeFile("owner.txt", "old");
  // A single write bit, the owner's, is enough for the file not to count as read-only.
  ASSERT_EQ(chmod(path("owner.txt").c_str(), 0200), 0);
  ASSERT_EQ(files.createForWriting(path("owner.txt").c_str(), handle), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(contentsOf("owner.txt"), "");
}

TEST_F(PosixFileServiceTest, CreatingInAFolderThatIsNotThereIsPathNotFound) {
  FileHandle handle = -1;
  // The same missing folder gives 2 when opening for reading. Here it is 3, since a missing file
  // would simply be made.
  EXPECT_EQ(files.createForWriting(path("missing-folder/eredmeny.txt").c_str(), handle), 3);
}

TEST_F(PosixFileServiceTest, CreatingEmptiesAnExistingFileAndWritesWhole) {
  writeFile("eredmeny.txt", "an older and much longer result");
  FileHandle handle = -1;
  ASSERT_EQ(files.createForWriting(path("eredmeny.txt").c_str(), handle), 0);
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  // Emptied by the create itself, before any write.
  EXPECT_EQ(contentsOf("eredmeny.txt"), "");
  const unsigned char line[] = {'3', '.', ' ', 'f', 'e', 'l', 'a', 'd', 'a', 't', '\r', '\n'};
  EXPECT_EQ(files.write(handle, line, sizeof line), 0);
  // Goes on where the first write ended: 12 bytes, then 2, make the 14 bytes expected below.
  EXPECT_EQ(files.write(handle, line, 2), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(contentsOf("eredmeny.txt"), "3. feladat\r\n3.");
}

TEST_F(PosixFileServiceTest, CreatedFileIsReadableAndWritableForAllLessTheUmask) {
  // The expected modes are 0644, 0666 and 0600. Each mask gets a new file name, because the umask
  // counts only when a file is made.
  for (mode_t mask : {mode_t{022}, mode_t{0}, mode_t{077}}) {
    mode_t previous = umask(mask);
    FileHandle handle = -1;
    std::string name = "created-" + std::to_string(mask);
    ErrorNumber error = files.createForWriting(path(name).c_str(), handle);
    // Put back before the assertion, which would leave the test on a failure with the mask still
    // changed.
    umask(previous);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(files.close(handle), 0);
    struct stat status {};
    ASSERT_EQ(stat(path(name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
  }
}

TEST_F(PosixFileServiceTest, FullDiskIsADiskWriteError) {
  if (access("/dev/full", W_OK) != 0) {
    GTEST_SKIP() << "no /dev/full";
  }
  // The link gives the device a name in the test's folder: opening it succeeds, and each write to
  // it fails for lack of space.
  ASSERT_EQ(symlink("/dev/full", path("eredmeny.txt").c_str()), 0);
  FileHandle handle = -1;
  ASSERT_EQ(files.createForWriting(path("eredmeny.txt").c_str(), handle), 0);
  const unsigned char bytes[128] = {};
  EXPECT_EQ(files.write(handle, bytes, sizeof bytes), 101);
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(PosixFileServiceTest, WriteThatStoresOnlyPartIsADiskWriteErrorWithoutASecondTry) {
  // A file size limit makes the disk take only the first 10 bytes of a request.
  FileHandle handle = -1;
  ASSERT_EQ(files.createForWriting(path("eredmeny.txt").c_str(), handle), 0);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit is lowered; with the hard limit untouched, any user may raise it again.
  small.rlim_cur = 10;
  struct sigaction ignore {};
  struct sigaction previousAction {};
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previousAction);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const unsigned char bytes[20] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'};
  // The first request stores "a" to "j" and stops at the limit; the second starts at offset 10 and
  // stores nothing. Both results are kept until the limit is lifted, as it would also hold for the
  // test's own output to a file.
  ErrorNumber shortWrite = files.write(handle, bytes, sizeof bytes);
  ErrorNumber pastTheLimit = files.write(handle, bytes, sizeof bytes);
  setrlimit(RLIMIT_FSIZE, &previous);
  sigaction(SIGXFSZ, &previousAction, nullptr);
  EXPECT_EQ(shortWrite, 101);
  EXPECT_EQ(pastTheLimit, 101);  // EFBIG
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(contentsOf("eredmeny.txt"), "abcdefghij");
}

TEST_F(PosixFileServiceTest, RequestsOnABadHandleAreInvalidHandle) {
  writeFile("bsa.txt", "M\r\n");
  FileHandle handle = -1;
  ASSERT_EQ(files.openForReading(path("bsa.txt").c_str(), handle), 0);
  const unsigned char bytes[] = {'x'};
  EXPECT_EQ(files.write(handle, bytes, 1), 6);  // open for reading only
  EXPECT_EQ(files.close(handle), 0);
  unsigned char buffer[4];
  std::size_t got = 0;
  // After the close the number belongs to no open file, so a read and a second close are both
  // refused.
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 6);
  EXPECT_EQ(files.close(handle), 6);
}

// Creating never empties a file that the program reads, under whatever name or link it is
// reached; any other file behind a link is emptied as a plain one is.
TEST_F(PosixFileServiceTest, CreatingOverALinkToAnInputIsAccessDeniedAndOtherLinksAreFollowed) {
  // The service keeps a view of `inputs`, whose pointers lead into these strings, so both arrays
  // must outlive `guarded`.
  const std::string inputNames[] = {path("aminosav.txt"), path("bsa.txt")};
  const char* const inputs[] = {inputNames[0].c_str(), inputNames[1].c_str()};
  PosixFileService guarded{inputs};
  struct Case {
    const char* name;
    bool symbolic;       ///< a symbolic link; else a hard link
    const char* target;  ///< the file linked to
    ErrorNumber expected;
  };
  const Case cases[] = {
      {"symbolic link to an input", true, "bsa.txt", 5},
      {"hard link to an input", false, "aminosav.txt", 5},
      {"symbolic link to another file", true, "older.txt", 0},
      {"hard link to another file", false, "older.txt", 0},
  };
  for (const Case& c : cases) {
    // All three files are written anew, because an earlier round may have emptied one.
    writeFile("aminosav.txt", "Glicin\r\n");
    writeFile("bsa.txt", "M\r\n");
    writeFile("older.txt", "an older result");
    // Making a link fails when the name exists. In the first round there is nothing to remove, and
    // that failure does not matter.
    unlink(path("eredmeny.txt").c_str());
    // A symbolic link's target is looked up from the link's own folder, so the bare name does;
    // link() starts from the working directory and needs the full path.
    ASSERT_EQ(c.symbolic ? symlink(c.target, path("eredmeny.txt").c_str())
                         : link(path(c.target).c_str(), path("eredmeny.txt").c_str()),
              0);
    const std::string before = contentsOf(c.target);
    FileHandle handle = -1;
    EXPECT_EQ(guarded.createForWriting(path("eredmeny.txt").c_str(), handle), c.expected) << c.name;
    if (c.expected == 0) {
      // The target itself is empty, so the link was followed and not replaced by a new file.
      EXPECT_EQ(contentsOf(c.target), "") << c.name;
      EXPECT_EQ(guarded.close(handle), 0);
    } else {
      EXPECT_EQ(handle, -1) << c.name;
      EXPECT_EQ(contentsOf(c.target), before) << c.name;
    }
  }
}
