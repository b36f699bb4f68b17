#pragma once

#include "platform/process.h"

/// The process in a web browser: one run of the program on the page. Its
/// standard output is the page's status line; its end hands the exit code to
/// the page.
class BrowserProcess : public Process {
 public:
  void writeStandardOutput(const char* bytes, std::size_t count) override;
  [[noreturn]] void exit(int code) override;
};
