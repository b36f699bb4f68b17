/*
 * Gives each test a temporary folder of files and runs the Windows program in it under wine as a
 * child process. `TestFolder` owns the directory from construction to destruction, so it has to
 * outlive a run that uses it. `WineRun` talks to the child through a terminal or through its
 * standard streams, as chosen at the start, and input and output take the same route.
 */
#include "wine_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

TestFolder::TestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "protein-report-wine.XXXXXX");
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a test folder");
  }
  path_ = pattern;
}

TestFolder::~TestFolder() {
  // With an error code, remove_all reports a failure there instead of throwing from the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TestFolder::pathOf(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

void TestFolder::writeFile(std::string_view name, std::string_view bytes) const {
  std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + pathOf(name));
  }
}

void TestFolder::copySample(std::string_view name) const {
  writeFile(name, sampleFile(name));
}

void TestFolder::copySamples() const {
  copySample("aminosav.txt");
  copySample("bsa.txt");
}

void TestFolder::makeDirectory(std::string_view name) const {
  std::filesystem::create_directory(pathOf(name));
}

void TestFolder::makeReadOnly(std::string_view name) const {
  if (chmod(pathOf(name).c_str(), 0444) != 0) {
    throw std::runtime_error("cannot make " + pathOf(name) + " read-only");
  }
}

bool TestFolder::exists(std::string_view name) const {
  return std::filesystem::exists(pathOf(name));
}

bool TestFolder::isDirectory(std::string_view name) const {
  return std::filesystem::is_directory(pathOf(name));
}

// A file that cannot be opened gives no bytes, so the result is empty; tests that must tell a
// missing file from an empty one need `exists` as well.
std::string TestFolder::readFile(std::string_view name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string sampleFile(std::string_view name) {
  std::ifstream in(std::string(PROTEIN_REPORT_SOURCE_DIR "/examples/") + std::string(name),
                   std::ios::binary);
  // Unlike `readFile`, this throws, so a missing sample is not mistaken for an empty one.
  if (!in) {
    throw std::runtime_error("no sample file " + std::string(name));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

ChildOptions optionsOf(bool onTerminal, unsigned short columns, unsigned short rows) {
  ChildOptions options;
  options.onTerminal = onTerminal;
  options.columns = columns;
  options.rows = rows;
  if (onTerminal) {
    options.input = StandardStream::terminal;
    options.output = StandardStream::terminal;
  }
  return options;
}

}  // namespace

// The lambda captures its own copy of the folder's path. Changing to that directory first lets the
// program find its files by their bare names.
WineRun::WineRun(const TestFolder& folder, bool onTerminal, unsigned short columns,
                 unsigned short rows)
    : onTerminal_(onTerminal),
      child_(optionsOf(onTerminal, columns, rows), [directory = folder.path()] {
        // The wine script, its prefix, "run" and the program: all made before the fork.
        char* const arguments[] = {
            const_cast<char*>(PROTEIN_REPORT_WINE), const_cast<char*>(PROTEIN_REPORT_WINE_PREFIX),
            const_cast<char*>("run"), const_cast<char*>(PROTEIN_REPORT_EXE), nullptr};
        if (chdir(directory.c_str()) == 0) {
          execv(arguments[0], arguments);
        }
        // Reached only if chdir or execv fails, as a successful execv does not return.
        return 127;
      }) {}

void WineRun::writeInput(std::string_view bytes) const {
  if (onTerminal_) {
    child_.type(bytes);
  } else {
    child_.writeInput(bytes);
  }
}

void WineRun::closeInput() {
  child_.closeInput();
}

bool WineRun::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return child_.waitUntil(condition, timeout);
}

// Gives -1 on a timeout or when the child did not exit normally, such as by a signal; exit codes
// are 0 to 255, so it cannot be confused with one.
int WineRun::waitForExit(std::chrono::milliseconds timeout) {
  if (!child_.waitForEnd(timeout) || !WIFEXITED(child_.status())) {
    return -1;
  }
  return WEXITSTATUS(child_.status());
}

bool WineRun::terminalTakesKeys() const {
  if (!onTerminal_ || child_.ended()) {
    return false;
  }
  // With ICANON off the terminal hands over keys at once instead of whole lines, the sign that the
  // console is reading them.
  return (child_.modesNow().c_lflag & ICANON) == 0;
}

const std::string& WineRun::output() const {
  return onTerminal_ ? child_.terminalOutput() : child_.output();
}
