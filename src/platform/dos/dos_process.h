#pragma once

#include "platform/process.h"

/// The process on DOS: standard output is handle 1, which `PROTEIN > FILE` redirects, and the
/// exit code goes through function 4Ch, after the vectors taken over are given back.
class DosProcess : public Process {
 public:
  constexpr DosProcess() = default;

  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;
};
