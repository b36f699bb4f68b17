// The inputs kept beside the fuzzer, run again with its checks on every
// build: the seeds of its corpus, and each finding's input, which `make fuzz`
// leaves in fuzz/findings/ and which stays there once the fault is mended.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "run_checks.h"

namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

/// Runs every file of `folder` (none when there is no such folder); gives how many it ran.
int replayEveryFileOf(const std::filesystem::path& folder) {
  int replayed = 0;
  if (!std::filesystem::is_directory(folder)) {
    return replayed;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    const char* broken = brokenRunRule(contentsOf(entry.path()));
    EXPECT_STREQ(broken, nullptr);
    ++replayed;
  }
  return replayed;
}

TEST(FuzzReplayTest, EveryKeptInputKeepsTheRulesOfARun) {
  const std::filesystem::path fuzz = PROTEIN_REPORT_SOURCE_DIR "/fuzz";
  EXPECT_GT(replayEveryFileOf(fuzz / "corpus"), 0) << "no seed in " << fuzz / "corpus";
  replayEveryFileOf(fuzz / "findings");
}

}  // namespace
