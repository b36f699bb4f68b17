/*
 * Plays a list of DOS runs in a single DOSBox process and collects what each one left. A test
 * directory becomes drive C: the tools and the program lie at its root, and each run has a
 * numbered folder with its input files and keys. One batch, put together run by run, walks through
 * these folders. The dumps and files are read back only after DOSBox has ended, by the same folder
 * numbering, so the results keep the order of the runs.
 */
#include "dosbox_session.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#include "platform/pc_console/code_page_852.h"
#include "support/child_process.h"
#include "support/sample_files.h"
#include "support/test_directory.h"
#include "support/utf8.h"

namespace {

/// How long the whole session may take: DOSBox's start and every run, on a loaded machine.
constexpr std::chrono::seconds kSessionTimeout{120};

constexpr std::size_t kColumns = 80;
constexpr std::size_t kRows = 25;
// A character byte and a colour byte for each cell: 2 * 80 * 25 = 4000, which makes a complete
// dump 4010 bytes.
constexpr std::size_t kCellBytes = 2 * kColumns * kRows;
/// SCREEN.BIN: the cells, then the cursor, the end, the video mode, a zero and int 1Bh.
constexpr std::size_t kDumpBytes = kCellBytes + 10;

/// DOSBox's settings: no sound, no window, the machine as fast as the host lets it be.
constexpr const char* kConfiguration =
    "[sdl]\noutput=surface\n[dosbox]\nmachine=svga_s3\nmemsize=16\n"
    "[cpu]\ncore=normal\ncputype=auto\ncycles=max\n[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\n[autoexec]\n";

/// All bytes of a file outside the session, such as a built program.
std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + path);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The folder of run `index`, an 8.3 name.
std::string folderOf(std::size_t index) {
  // Index 0 gives R001 and index 41 gives R042; the eight bytes hold the R, up to six digits and
  // the closing zero.
  char name[8];
  std::snprintf(name, sizeof name, "R%03zu", index + 1);
  return name;
}

/// The bytes of a file, or none when it is not there.
std::optional<std::string> fileIfThere(const TestDirectory& directory, const std::string& name) {
  if (!directory.exists(name)) {
    return std::nullopt;
  }
  return directory.readFile(name);
}

/// What DOSBox's batch does for one run, with CR LF line ends.
std::string batchOf(const DosRun& run, const std::string& folder) {
  // The run's folder is made current, so its files go by their bare names while the tools are
  // reached through "..".
  std::string batch = "cd " + folder + "\r\n";
  if (!run.keys.empty()) {
    batch += "..\\FEED.COM\r\n";
  }
  if (!run.display.empty()) {
    batch += "..\\SETUP.COM " + run.display + "\r\n";
  }
  if (!run.freeMemory.empty()) {
    batch += "..\\HOLD.COM " + run.freeMemory + "\r\n";
  }
  if (!run.fault.empty()) {
    batch += "..\\FAULT.COM " + run.fault + "\r\n";
  }
  batch += run.outputRedirected ? "..\\PROTEIN.COM > OUT.TXT\r\n" : "..\\PROTEIN.COM\r\n";
  // SCREEN.COM must come straight after the program: DOS hands on the exit code of the last
  // program ended, and another one in between would replace it. The "cd .." takes the next run
  // back to the root.
  batch += "..\\SCREEN.COM\r\ncd ..\r\n";
  return batch;
}

/// The screen and the end that SCREEN.COM found in a folder.
DosResult dumpOf(const TestDirectory& session, const std::string& prefix,
                 const ChildProcess& dosbox) {
  std::optional<std::string> dump = fileIfThere(session, prefix + "SCREEN.BIN");
  // A dump of any other size is refused, which keeps every index used below within the string.
  if (!dump || dump->size() != kDumpBytes) {
    throw std::runtime_error(prefix + " holds no screen; DOSBox wrote: " + dosbox.output() +
                             dosbox.errorOutput());
  }
  auto byteAt = [&](std::size_t index) {
    // Unsigned, so that an exit code of 255 does not come out as -1.
    return static_cast<unsigned char>((*dump)[kCellBytes + index]);
  };
  DosResult result;
  result.cells = dump->substr(0, kCellBytes);
  result.column = byteAt(0);
  result.row = byteAt(1);
  result.exitCode = byteAt(2);
  result.endKind = byteAt(3);
  result.videoMode = byteAt(4);
  // Lowest byte first, after skipping the zero at 5: the bytes 34 12 00 F0 give 0xF0001234,
  // segment F000 above offset 1234.
  result.breakVector = static_cast<std::uint32_t>(byteAt(6) | (byteAt(7) << 8) | (byteAt(8) << 16) |
                                                  (byteAt(9) << 24));
  return result;
}

}  // namespace

std::vector<std::string> DosResult::rows() const {
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < kRows; ++row) {
    std::string text;
    for (std::size_t column = 0; column < kColumns; ++column) {
      // Characters are at the even offsets; row 1, column 0 is at 2 * 80 = 160.
      auto byte = static_cast<unsigned char>(cells[2 * (row * kColumns + column)]);
      text += utf8(codePage852Character(byte));
    }
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

std::string DosResult::cellsNotIn(std::uint8_t colours) const {
  std::string differing;
  for (std::size_t cell = 0; cell < kCellBytes / 2; ++cell) {
    auto found = static_cast<unsigned char>(cells[2 * cell + 1]);
    if (found != colours) {
      // Cell 85 holding 0x1E is listed as "1,5=30 ", the colours in decimal; an empty string means
      // that every cell matches.
      differing += std::to_string(cell / kColumns) + "," + std::to_string(cell % kColumns) + "=" +
                   std::to_string(found) + " ";
    }
  }
  return differing;
}

DosSession runInDosbox(const std::vector<DosRun>& runs) {
  TestDirectory session;
  for (const char* tool : {"SCREEN.COM", "FEED.COM", "FAULT.COM", "SETUP.COM", "HOLD.COM"}) {
    session.writeFile(tool, readWholeFile(std::string(PROTEIN_REPORT_DOS_TOOLS_DIR "/") + tool));
  }
  session.writeFile("PROTEIN.COM", readWholeFile(PROTEIN_REPORT_COM));
  session.writeFile("dosbox.conf", kConfiguration);
  // The vectors as DOSBox has them, before any run.
  session.makeDirectory("BEFORE");
  std::string batch = "@echo off\r\ncd BEFORE\r\n..\\SCREEN.COM\r\ncd ..\r\n";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const DosRun& run = runs[i];
    const std::string folder = folderOf(i);
    session.makeDirectory(folder);
    const std::string prefix = folder + "/";
    session.writeFile(prefix + "aminosav.txt", readSampleFile("aminosav.txt"));
    session.writeFile(prefix + "bsa.txt", readSampleFile("bsa.txt"));
    // The samples are already in place, so an entry of the same name overwrites one, and an entry
    // without bytes takes it away.
    for (const auto& [name, bytes] : run.files) {
      if (bytes) {
        session.writeFile(prefix + name, *bytes);
      } else {
        std::remove(session.pathOf(prefix + name).c_str());
      }
    }
    // batchOf leaves out FEED.COM on the same condition, so the feeder never starts without its
    // KEYS.BIN.
    if (!run.keys.empty()) {
      std::string keys;
      for (const TypedKey& key : run.keys) {
        // Low byte first, character before scan code: Enter, 0x1C0D, is stored as 0D 1C.
        keys += static_cast<char>(key.bios & 0xFF);
        keys += static_cast<char>(key.bios >> 8);
      }
      session.writeFile(prefix + "KEYS.BIN", keys);
    }
    batch += batchOf(run, folder);
  }
  session.writeFile("RUN.BAT", batch);

  const std::string configuration = session.pathOf("dosbox.conf");
  // The quotes keep a path with blanks in one piece for DOSBox's mount command.
  const std::string mount = "mount c \"" + session.path() + "\"";
  ChildOptions options;
  ChildProcess dosbox(options, [&] {
    if (chdir(session.path().c_str()) != 0) {
      return 126;
    }
    // The -c commands are carried out in order. "call" brings control back after the batch, and
    // "exit" then closes DOSBox, which would otherwise sit at its prompt until the timeout.
    const char* arguments[] = {
        "dosbox", "-conf", configuration.c_str(), "-c", mount.c_str(), "-c",
        "c:",     "-c",    "call RUN.BAT",        "-c", "exit",        nullptr};
    // No window, no sound; HOME in the session, so that nothing is written outside it.
    const std::string home = "HOME=" + session.path();
    // The array below replaces the whole environment, so the search path has to be handed on
    // explicitly.
    const char* path = std::getenv("PATH");
    const std::string searchPath =
        std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin");
    const char* environment[] = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", home.c_str(),
                                 searchPath.c_str(), nullptr};
    execvpe("dosbox", const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
    // Reached only when DOSBox could not be started; no dump is written then, and reading BEFORE/
    // throws.
    return 127;
  });
  if (!dosbox.waitForEnd(kSessionTimeout)) {
    throw std::runtime_error("DOSBox did not end within its time; it wrote: " + dosbox.output() +
                             dosbox.errorOutput());
  }

  DosSession done;
  // Read first, so a session whose batch never ran fails here, whatever the number of runs.
  done.breakVectorBefore = dumpOf(session, "BEFORE/", dosbox).breakVector;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string prefix = folderOf(i) + "/";
    DosResult result = dumpOf(session, prefix, dosbox);
    // A file created by the program has the upper-case name, while one put there beforehand keeps
    // its lower-case name; on a host that tells the two apart, both must be tried.
    result.resultFile = fileIfThere(session, prefix + "EREDMENY.TXT");
    if (!result.resultFile) {
      result.resultFile = fileIfThere(session, prefix + "eredmeny.txt");
    }
    result.output = fileIfThere(session, prefix + "OUT.TXT").value_or("");
    done.results.push_back(std::move(result));
  }
  return done;
}
