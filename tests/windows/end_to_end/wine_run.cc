#include "wine_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

TestFolder::TestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "protein-report-wine.XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a test folder");
  }
  path_ = pattern;
}

TestFolder::~TestFolder() {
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

std::string TestFolder::readFile(std::string_view name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string sampleFile(std::string_view name) {
  std::ifstream in(std::string(PROTEIN_REPORT_SOURCE_DIR "/examples/") + std::string(name),
                   std::ios::binary);
  if (!in) {
    throw std::runtime_error("no sample file " + std::string(name));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> wineCommand() {
  return {PROTEIN_REPORT_WINE, PROTEIN_REPORT_WINE_PREFIX, "run", PROTEIN_REPORT_EXE};
}
