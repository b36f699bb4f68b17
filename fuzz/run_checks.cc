/*
 * Builds a platform in memory from one input, runs the program on it once and then holds what the
 * run left behind against the rules: exit code, console, result file, process output and loaded
 * sequence. The exit code is judged first because the later checks branch on it, and the first
 * broken rule ends the function.
 */
#include "run_checks.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "frame/error_report.h"
#include "program.h"
#include "support/fake_platform.h"
#include "support/protein_letters.h"

namespace {

constexpr std::string_view kSeparator = "=== bsa.txt ===\n";

}  // namespace

const char* brokenRunRule(std::string_view input) {
  FakePlatform fake;
  std::size_t split = input.find(kSeparator);
  // With no separator `split` is npos, and substr(0, npos) takes the whole input. Only the first
  // separator splits; a second one stays within the contents of "bsa.txt".
  fake.files.files["aminosav.txt"] = std::string(input.substr(0, split));
  if (split != std::string_view::npos) {
    fake.files.files["bsa.txt"] = std::string(input.substr(split + kSeparator.size()));
  }

  // The state is owned out here, so that the sequence can still be read after the run has stopped.
  auto state = std::make_unique<ProgramState>();
  state->frame.platform = fake.platform();
  int code = exitCodeOf([&] { runProgram(*state); });

  const std::string& result = fake.files.files["eredmeny.txt"];
  const std::string& screen = fake.console.screen;
  if (code != 0 && code != 2 && code != 106 && code != 201) {
    return "an unexpected exit code";
  }
  if (fake.console.restores < 1) {
    return "the console was not restored";
  }
  // An empty result file passes, and one longer than the screen fails, since the compared part is
  // then shorter than it.
  if (screen.compare(0, result.size(), result) != 0) {
    return "the result file is not what the screen showed first";
  }
  if (code == 0) {
    if (!fake.process.standardOutput.empty()) {
      return "a report after a normal run";
    }
    if (fake.files.openCount() != 0) {
      return "a file left open after a normal run";
    }
  } else {
    if (fake.process.standardOutput.size() != sizeof(ErrorReport)) {
      return "no error report";
    }
    // Sizes such as 0, 128 or 256 pass here, while a normal run may end with any size.
    if (result.size() % 128 != 0) {
      return "a partial block of the result file after a stop";
    }
  }
  const ProteinSequence& sequence = state->proteinSequence;
  if (sequence.length < 0 || sequence.length > 1000) {
    return "a sequence length out of range";
  }
  // After a run that loaded the sequence, it holds the file's letters, or its
  // first 1000 when there were more.
  if (code == 0 || code == 201) {
    const std::string expected = proteinFileLetters(fake.files.files["bsa.txt"]);
    const std::string loaded = lettersOf(sequence);
    // With 1001 letters the run must have ended with 201 and hold the first 1000; with 1000 or
    // fewer all must match, whichever of the two codes it was.
    if (expected.size() <= 1000 ? loaded != expected
                                : code != 201 || loaded != expected.substr(0, 1000)) {
      return "the sequence is not the file's letters";
    }
    // `items` counts from 0, so items + length is the slot after the last letter; a full sequence
    // leaves nothing to look at.
    if (!std::all_of(sequence.letters.items + sequence.length,
                     sequence.letters.items + ProteinSequence::kLongest,
                     [](unsigned char letter) { return letter == 0; })) {
      return "a letter after the last one read";
    }
  }
  return nullptr;
}
