/*
 * Passes only when the last recorded event is the exit with the expected number, and then leaves
 * the verdict on standard output to `isErrorReport`.
 */
#include "support/fake_platform_assertions.h"

#include <string>

#include "support/error_report.h"

::testing::AssertionResult stoppedWith(const FakePlatform& fake, int errorNumber) {
  const std::string exit = "exit " + std::to_string(errorNumber);
  if (fake.events.empty() || fake.events.back() != exit) {
    return ::testing::AssertionFailure()
           << "the last event is not \"" << exit << "\": " << ::testing::PrintToString(fake.events);
  }
  return isErrorReport(fake.process.standardOutput, errorNumber);
}
