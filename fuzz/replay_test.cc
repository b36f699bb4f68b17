// The inputs kept beside the fuzzers, run again with their checks on every
// build: the seeds of their corpora, and each finding's input, which `make
// fuzz` leaves in fuzz/findings/ (the program's) and fuzz/key_findings/ (the
// final wait's), and which stays there once the fault is mended.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "key_checks.h"
#include "run_checks.h"

namespace {

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

/// Runs every file of `folder` with `brokenRule` (none when there is no such folder); gives how
/// many it ran.
int replayEveryFileOf(const std::filesystem::path& folder,
                      const char* (*brokenRule)(std::string_view)) {
  int replayed = 0;
  if (!std::filesystem::is_directory(folder)) {
    return replayed;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    const char* broken = brokenRule(contentsOf(entry.path()));
    EXPECT_STREQ(broken, nullptr);
    ++replayed;
  }
  return replayed;
}

TEST(FuzzReplayTest, EveryKeptInputKeepsTheRulesOfARun) {
  const std::filesystem::path fuzz = PROTEIN_REPORT_SOURCE_DIR "/fuzz";
  EXPECT_GT(replayEveryFileOf(fuzz / "corpus", brokenRunRule), 0)
      << "no seed in " << fuzz / "corpus";
  replayEveryFileOf(fuzz / "findings", brokenRunRule);
}

TEST(FuzzReplayTest, EveryKeptTypingKeepsTheRulesOfTheFinalWait) {
  const std::filesystem::path fuzz = PROTEIN_REPORT_SOURCE_DIR "/fuzz";
  EXPECT_GT(replayEveryFileOf(fuzz / "key_corpus", brokenKeyRule), 0)
      << "no seed in " << fuzz / "key_corpus";
  replayEveryFileOf(fuzz / "key_findings", brokenKeyRule);
}

}  // namespace
