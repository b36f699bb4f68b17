// Runs the whole program in one process on fuzzed contents of its two input
// files, with the screen and the result file captured in memory.
//
// An input is the contents of "aminosav.txt", then the separator line
// "=== bsa.txt ===\n", then the contents of "bsa.txt"; without the separator
// it is all "aminosav.txt" and there is no "bsa.txt".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "frame/io_status.h"
#include "program.h"
#include "support/fake_platform.h"
#include "support/protein_letters.h"

namespace {

constexpr std::string_view kSeparator = "=== bsa.txt ===\n";

/// Stops the fuzzer with a finding when a run breaks what every run keeps.
void require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  FakePlatform fake;
  std::size_t split = input.find(kSeparator);
  fake.files.files["aminosav.txt"] = std::string(input.substr(0, split));
  if (split != std::string_view::npos) {
    fake.files.files["bsa.txt"] = std::string(input.substr(split + kSeparator.size()));
  }

  auto state = std::make_unique<ProgramState>();
  state->frame.platform = fake.platform();
  int code = exitCodeOf([&] { runProgram(*state); });

  const std::string& result = fake.files.files["eredmeny.txt"];
  const std::string& screen = fake.console.screen;
  require(code == 0 || code == 2 || code == 106 || code == 201, "an unexpected exit code");
  require(fake.console.restores >= 1, "the console was not restored");
  require(screen.compare(0, result.size(), result) == 0,
          "the result file is not what the screen showed first");
  if (code == 0) {
    require(fake.process.standardOutput.empty(), "a report after a normal run");
    require(fake.files.openCount() == 0, "a file left open after a normal run");
  } else {
    require(fake.process.standardOutput.size() == sizeof(ErrorReport), "no error report");
    require(result.size() % 128 == 0, "a partial block of the result file after a stop");
  }
  const ProteinSequence& sequence = state->proteinSequence;
  require(sequence.length >= 0 && sequence.length <= 1000, "a sequence length out of range");
  // After a run that loaded the sequence, it holds the file's letters, or its
  // first 1000 when there were more.
  if (code == 0 || code == 201) {
    const std::string expected = proteinFileLetters(fake.files.files["bsa.txt"]);
    const std::string loaded = lettersOf(sequence);
    require(expected.size() <= 1000 ? loaded == expected
                                    : code == 201 && loaded == expected.substr(0, 1000),
            "the sequence is not the file's letters");
    require(std::all_of(sequence.letters.items + sequence.length,
                        sequence.letters.items + ProteinSequence::kLongest,
                        [](unsigned char letter) { return letter == 0; }),
            "a letter after the last one read");
  }
  return 0;
}
