/*
 * Runs the file service against real files in a scratch directory that each test gets for itself,
 * and checks the numbers it returns, the handles it sets and the bytes left on disk. Contents are
 * prepared and checked through standard streams rather than through the service, so a fault in its
 * reading cannot hide one in its writing. Read-only attributes and handles held by a second opener
 * bring about the refusals. The current directory is shared by the whole process, so these tests
 * cannot run side by side in threads.
 */
#include "platform/windows/windows_file_service.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

/// A fresh current directory of the test's own, removed afterwards.
class WindowsFileServiceTest : public ::testing::Test {
 protected:
  // The process number and the test's name keep simultaneous runs apart. Removing the directory
  // first clears what an ended process with the same number may have left.
  WindowsFileServiceTest() {
    previous_ = std::filesystem::current_path();
    directory_ = std::filesystem::temp_directory_path() /
                 ("protein-report-" + std::to_string(GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
  }

  ~WindowsFileServiceTest() override {
    // Must come first: Windows does not remove a directory that is a process's current one.
    std::filesystem::current_path(previous_);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_)) {
      // A read-only file, as one test leaves behind, would make `remove_all` throw inside the
      // destructor.
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    std::filesystem::remove_all(directory_);
  }

  // Binary mode keeps "\r\n" as two bytes; text mode would write "\r\r\n".
  static void writeFile(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Built without input names, so no creation here is refused for leading to an input.
  WindowsFileService files;

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

}  // namespace

TEST_F(WindowsFileServiceTest, WritesInWholeRequestsAndReadsBackToTheEnd) {
  FileHandle handle = -1;
  ASSERT_EQ(files.createForWriting("eredmeny.txt", handle), 0);
  const unsigned char block[] = {'3', '.', ' ', 0x82, '\r', '\n'};
  EXPECT_EQ(files.write(handle, block, sizeof block), 0);
  EXPECT_EQ(files.write(handle, block, 2), 0);
  EXPECT_EQ(files.close(handle), 0);
  // Six bytes and then two make eight, which the five-byte buffer below takes as 5, 3 and 0.
  EXPECT_EQ(readFile("eredmeny.txt"), "3. \x82\r\n3.");

  ASSERT_EQ(files.openForReading("eredmeny.txt", handle), 0);
  unsigned char buffer[5];
  std::size_t got = 0;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 3u);
  // The end of the file is no error: the request succeeds with nothing read.
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(WindowsFileServiceTest, CreatingEmptiesAFileThatIsThere) {
  writeFile("eredmeny.txt", "left from the run before");
  FileHandle handle = -1;
  ASSERT_EQ(files.createForWriting("eredmeny.txt", handle), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(readFile("eredmeny.txt"), "");
}

TEST_F(WindowsFileServiceTest, FailuresGiveThePcFileServiceNumbers) {
  std::filesystem::create_directory("folder");
  // Starts as neither -1 nor a handle in use, so the -1 below shows that a failed open resets it.
  FileHandle handle = 7;
  EXPECT_EQ(files.openForReading("aminosav.txt", handle), 2);
  EXPECT_EQ(handle, -1);
  // A missing directory on the way gives 3, where a missing file in a directory that exists gives
  // 2.
  EXPECT_EQ(files.openForReading("nowhere\\bsa.txt", handle), 3);
  EXPECT_EQ(files.createForWriting("nowhere\\eredmeny.txt", handle), 3);
  EXPECT_EQ(files.openForReading("folder", handle), 5);
  // The look-up does find the folder, since it opens with backup semantics; the refusal comes from
  // the request to create over it.
  EXPECT_EQ(files.createForWriting("folder", handle), 5);
  EXPECT_TRUE(std::filesystem::is_directory("folder"));
}

TEST_F(WindowsFileServiceTest, ReadOnlyFileIsRefusedAndLeftAsItWas) {
  writeFile("eredmeny.txt", "kept");
  ASSERT_NE(SetFileAttributesW(L"eredmeny.txt", FILE_ATTRIBUTE_READONLY), 0);
  FileHandle handle = -1;
  // The handle starts at -1 and stays so; the refusal comes before any request that could empty
  // the file.
  EXPECT_EQ(files.createForWriting("eredmeny.txt", handle), 5);
  EXPECT_EQ(readFile("eredmeny.txt"), "kept");
  // Reading it is no failure.
  ASSERT_EQ(files.openForReading("eredmeny.txt", handle), 0);
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(WindowsFileServiceTest, RequestsTheSystemRefusesForTheHandleFail) {
  writeFile("bsa.txt", "M\r\n");
  FileHandle handle = -1;
  ASSERT_EQ(files.openForReading("bsa.txt", handle), 0);
  const unsigned char letter = 'K';
  // `openForReading` asks for GENERIC_READ alone, so the system denies the write with 5.
  EXPECT_EQ(files.write(handle, &letter, 1), 5);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(readFile("bsa.txt"), "M\r\n");
  // The handle's number is stale by now: `readFile` has closed its own handle too, so the number
  // cannot belong to another open file.
  EXPECT_EQ(files.close(handle), 6);
}

TEST_F(WindowsFileServiceTest, NamesAreCodePage852Bytes) {
  FileHandle handle = -1;
  // 0x82 is é in code page 852, U+00E9 in UTF-16. The escape ends before the g, which is no
  // hexadecimal digit.
  ASSERT_EQ(files.createForWriting("v\x82g.txt", handle), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(L"v\u00e9g.txt")));
}

namespace {

/// The file held open by another program, as that program opened it: with
/// `access` and sharing only `sharing` with others.
class HeldFile {
 public:
  // A failed open does not throw, so a test must ask `held` before relying on the file being held.
  HeldFile(const wchar_t* name, DWORD access, DWORD sharing)
      : handle_(CreateFileW(name, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  // A copy would close the same handle a second time.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

TEST_F(WindowsFileServiceTest, InputHeldOpenByAnEditorIsStillRead) {
  writeFile("bsa.txt", "M\r\n");
  // An editor that has the file open to write it, and lets others do anything.
  HeldFile editor(L"bsa.txt", GENERIC_READ | GENERIC_WRITE | DELETE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_TRUE(editor.held());
  FileHandle handle = -1;
  // Sharing is checked both ways: this open must itself allow the writing and deleting that the
  // editor already asked for.
  ASSERT_EQ(files.openForReading("bsa.txt", handle), 0);
  unsigned char buffer[8];
  std::size_t got = 0;
  EXPECT_EQ(files.read(handle, buffer, sizeof buffer, got), 0);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(files.close(handle), 0);
}

TEST_F(WindowsFileServiceTest, ResultFileHeldWithoutSharingIsASharingViolationAndKept) {
  writeFile("eredmeny.txt", "kept");
  FileHandle handle = -1;
  {
    // Sharing 0 shuts out every later open for reading or writing. The inner scope ends the hold
    // before `readFile` opens the file.
    HeldFile other(L"eredmeny.txt", GENERIC_READ, 0);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(files.createForWriting("eredmeny.txt", handle), 32);
    // Nor can it be read while held so.
    EXPECT_EQ(files.openForReading("eredmeny.txt", handle), 32);
  }
  EXPECT_EQ(readFile("eredmeny.txt"), "kept");
  // A viewer that reads it and lets others write it does not keep the run from writing it.
  HeldFile viewer(L"eredmeny.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  // The viewer must share writing for the creation to succeed, and the creation shares reading,
  // which the viewer already has.
  ASSERT_TRUE(viewer.held());
  ASSERT_EQ(files.createForWriting("eredmeny.txt", handle), 0);
  EXPECT_EQ(files.close(handle), 0);
  EXPECT_EQ(readFile("eredmeny.txt"), "");
}
