/*
 * Matches a text against the form of an error report with a given number, and shows the text's
 * bytes in the failure when it does not fit.
 */
#include "support/error_report.h"

#include <cstdio>
#include <regex>
#include <string>

#include "support/screen_text.h"

::testing::AssertionResult isErrorReport(std::string_view text, int errorNumber) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", errorNumber);
  const std::regex pattern(std::string(kErrorReportStart) + number +
                           " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  // regex_match must cover the whole text, so extra output before or after fails.
  if (std::regex_match(text.begin(), text.end(), pattern)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "not the error report of " << errorNumber << ": \"" << visibleBytes(text) << "\"";
}
