#include "support/sample_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string readSourceFile(std::string_view path) {
  // Joined with "/" as a string: wine takes the POSIX path of the source tree as it is.
  const std::string fullPath = std::string(PROTEIN_REPORT_SOURCE_DIR "/") + std::string(path);
  std::ifstream in(fullPath, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + fullPath);
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readSampleFile(std::string_view name) {
  return readSourceFile("examples/" + std::string(name));
}
