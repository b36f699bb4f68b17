// The final wait on fuzzed typed bytes: libFuzzer's entry, which stops with
// a finding when a wait breaks a rule of `brokenKeyRule` (or a sanitizer's).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "key_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* broken = brokenKeyRule({reinterpret_cast<const char*>(data), size});
  if (broken != nullptr) {
    std::fprintf(stderr, "broken: %s\n", broken);
    std::abort();
  }
  return 0;
}
