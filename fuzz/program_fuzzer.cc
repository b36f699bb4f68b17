// The whole program on fuzzed contents of its two input files: libFuzzer's
// entry, which stops with a finding when a run breaks a rule of
// `brokenRunRule` (or a sanitizer's).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "run_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* broken = brokenRunRule({reinterpret_cast<const char*>(data), size});
  if (broken != nullptr) {
    std::fprintf(stderr, "broken: %s\n", broken);
    std::abort();
  }
  return 0;
}
